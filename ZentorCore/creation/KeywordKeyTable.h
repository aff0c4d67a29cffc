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
// are packed in one buffer and the slots (hash, key, value) lie in one array searched by
// linear probing, so a lookup touches one or two cache lines. A node-based table spent most
// of a 100,000-line list in cache misses, and more per line the longer the list.
template <typename Value>
class KeywordKeyTable {
public:
    explicit KeywordKeyTable(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity *= 2;
        slots_.resize(capacity);
        keys_.reserve(expected * 24);
    }

    // The value under `key`, inserted as `value` when the key is new (then `second` is true).
    // The pointer holds until the next insertion.
    std::pair<Value*, bool> tryEmplace(std::string_view key, Value value = {}) {
        const std::uint64_t hash = std::hash<std::string_view>{}(key) | 1;  // 0 marks a free slot
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[at];
            if (slot.hash == 0) {
                if ((count_ + 1) * 10 > slots_.size() * 7) {
                    grow();
                    return tryEmplace(key, std::move(value));
                }
                slot = Slot{hash, static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint32_t>(key.size()),
                            std::move(value)};
                keys_.append(key);
                ++count_;
                return {&slot.value, true};
            }
            if (slot.hash == hash && keyOf(slot) == key) return {&slot.value, false};
        }
    }

    std::size_t size() const { return count_; }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t keyStart = 0;
        std::uint32_t keyLength = 0;
        Value value{};
    };

    std::string_view keyOf(const Slot& slot) const {
        return std::string_view(keys_).substr(slot.keyStart, slot.keyLength);
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (Slot& slot : old) {
            if (slot.hash == 0) continue;
            std::size_t at = slot.hash & (slots_.size() - 1);
            while (slots_[at].hash != 0) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    std::string keys_;
    std::size_t count_ = 0;
};

}  // namespace zentor
