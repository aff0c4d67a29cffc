#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentor {

// Keyword keys (KeywordListParser::keywordKey) with a value each, for the lists the keyword
// parser and the validator go through. Sized once from the number of keys expected: the keys
// are packed in one buffer, the entries (key and value) lie in one array in the order they
// came, and the slots searched by linear probing hold only part of a key's hash and its
// entry's number (8 bytes), so that the slots of a list of ten thousand keys stay in the
// cache: a lookup touches one slot line and, only where the hash parts match, the entry and
// its key. A node-based table spent most of a 100,000-line list in cache misses, and more per
// line the longer the list.
template <typename Value>
class KeywordKeyTable {
public:
    explicit KeywordKeyTable(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity *= 2;
        slots_.resize(capacity);
        entries_.reserve(expected);
        keys_.reserve(expected * 24);
    }

    static std::uint64_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

    // Starts loading the slot a key of this hash is looked up from. In a table larger than the
    // cache that load is a miss; asked for some keys ahead, it is under way while they are
    // made, instead of stalling the lookup.
    void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

    // The value under `key`, inserted as `value` when the key is new (then `second` is true).
    // The pointer holds until the next insertion.
    std::pair<Value*, bool> tryEmplace(std::string_view key, Value value = {}) {
        return tryEmplace(key, hashOf(key), std::move(value));
    }

    // The same, for a key whose hashOf() is known.
    std::pair<Value*, bool> tryEmplace(std::string_view key, std::uint64_t hash, Value value = {}) {
        const std::uint32_t tag = tagOf(hash);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.entry == 0) {
                if ((entries_.size() + 1) * 10 > slots_.size() * 7) {
                    grow();
                    return tryEmplace(key, hash, std::move(value));
                }
                entries_.push_back(Entry{static_cast<std::uint32_t>(keys_.size()),
                                         static_cast<std::uint32_t>(key.size()), std::move(value)});
                keys_.append(key);
                slot = Slot{tag, static_cast<std::uint32_t>(entries_.size())};
                return {&entries_.back().value, true};
            }
            if (slot.tag == tag) {
                Entry& entry = entries_[slot.entry - 1];
                if (keyOf(entry) == key) return {&entry.value, false};
            }
        }
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Slot {
        std::uint32_t tag = 0;    // the hash's high half
        std::uint32_t entry = 0;  // 1 + the entry's number; 0 marks a free slot
    };
    struct Entry {
        std::uint32_t keyStart = 0;
        std::uint32_t keyLength = 0;
        Value value{};
    };

    static std::uint32_t tagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

    std::string_view keyOf(const Entry& entry) const {
        return std::string_view(keys_).substr(entry.keyStart, entry.keyLength);
    }

    // The slots again, twice as many; the entries stay where they are.
    void grow() {
        slots_.assign(slots_.size() * 2, Slot{});
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const std::uint64_t hash = hashOf(keyOf(entries_[i]));
            std::size_t at = hash & mask;
            while (slots_[at].entry != 0) at = (at + 1) & mask;
            slots_[at] = Slot{tagOf(hash), static_cast<std::uint32_t>(i + 1)};
        }
    }

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::string keys_;
};

}  // namespace zentor
