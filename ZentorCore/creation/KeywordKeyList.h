#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// Keyword keys (KeywordListParser::keywordKey) in order, packed in one buffer: a pasted list of
// thousands of keywords keeps its keys in two allocations instead of one per key. Whoever
// made the list may vouch that no key appears twice (the parser keeps one keyword per key),
// so that a check for repeats need not look them up again; adding a key withdraws that.
class KeywordKeyList {
public:
    void reserve(std::size_t keys, std::size_t bytes) {
        ends_.reserve(keys);
        bytes_.reserve(bytes);
    }

    void push_back(std::string_view key) {
        bytes_.append(key);
        ends_.push_back(bytes_.size());
        distinct_ = false;
    }

    // Says that no key of the list appears twice, until the next push_back.
    void markDistinct() { distinct_ = true; }
    bool distinct() const { return distinct_; }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }

    std::string_view operator[](std::size_t index) const {
        const std::size_t start = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(bytes_).substr(start, ends_[index] - start);
    }

    void clear() {
        bytes_.clear();
        ends_.clear();
        distinct_ = false;
    }

    friend bool operator==(const KeywordKeyList&, const KeywordKeyList&) = default;

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;
    bool distinct_ = false;
};

}  // namespace zentor
