#pragma once

#include "ZentorCore/text/MaskKind.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zentor {

// Stable numbered placeholders for names ("Campaign 3", "Search Term 12", "App B") so that
// screenshots show no actual campaign, keyword, app or account names.
//
// A key is numbered once per kind and keeps its number across runs through the number table,
// which holds only the kind and a digest prefix of each key, never the name itself. Actual
// names that have been labelled are remembered so that free text can be scrubbed of them.
//
// A plain value without locking: its owner serialises access to it.
class NameMasker {
public:
    // Storage key ("campaign|" + 20 hex digits) to number. The only part worth persisting.
    using NumberTable = std::map<std::string, std::int64_t>;

    NameMasker() = default;
    // Continues every kind after the highest number stored for it; gaps are never filled.
    // Entries whose kind part is unknown are kept but number nothing.
    explicit NameMasker(NumberTable numbers);

    // The key's number within the kind; a key not seen before gets the kind's next number.
    // Keys are trimmed of surrounding white space; keyword and search-term keys also ignore
    // letter case.
    std::int64_t number(MaskKind kind, std::string_view key);

    // Numbers the keys in list order, so that a known list gets numbers independent of which
    // of its members is drawn first.
    void registerKeys(MaskKind kind, const std::vector<std::string>& keys);

    // Bijective base 26: 1 → "A", 26 → "Z", 27 → "AA". Zero or less gives "A".
    static std::string letters(std::int64_t n);

    // "Campaign 3", "App C": the kind's title, a space and the number in the kind's form.
    static std::string title(MaskKind kind, std::int64_t n);

    // The placeholder for a key. When a name of at least 3 characters is given (after
    // trimming), scrubbing replaces that name with this label from now on.
    std::string label(MaskKind kind, std::string_view key, std::optional<std::string_view> name = std::nullopt);

    // "ID " and the key's number in the kind's form ("ID B" for the app labelled App B).
    std::string idLabel(MaskKind kind, std::string_view key);

    // "com.example.a", "com.example.b", …; letter case of the identifier does not matter.
    // The identifier itself is scrubbed from free text from now on.
    std::string bundleLabel(std::string_view key);

    // A key under which numbered labels sort naturally: lower-cased, every run of digits
    // padded with zeros to 8 characters ("Campaign 2" → "campaign 00000002").
    static std::string sortKey(std::string_view text);

    // The text with every remembered name replaced by its label, ignoring letter case and
    // word boundaries. One pass from left to right takes, at each position, the longest
    // remembered name found there; replaced text is never looked at again, so a name that
    // happens to occur inside an inserted label ("camp" in "Campaign 1") leaves it alone.
    std::string scrub(std::string_view text) const;

    // The kind's raw value, "|", and the first 10 bytes of SHA-256 of the prepared key as
    // lower-case hex.
    static std::string storageKey(MaskKind kind, std::string_view key);

    const NumberTable& numbers() const { return numbers_; }
    // Remembered actual names (trimmed, case kept) and the label each received last.
    const std::map<std::string, std::string>& known() const { return known_; }

    // The number table, the next numbers, the remembered names and the run-time cache.
    bool operator==(const NameMasker& other) const;

private:
    // A label handed out before, so that asking again (every table pass asks for every row)
    // needs neither the key's preparation nor the ordered lookup of known_.
    struct LabelMemo {
        std::optional<std::string> name;  // as passed
        std::string label;
        bool remembers = false;      // whether the name went into known_
        std::uint64_t relabels = 0;  // relabels_ when known_ last held this label
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using LabelMemos = std::unordered_map<std::string, LabelMemo, TextHash, std::equal_to<>>;

    struct ScrubName {
        std::string folded;  // case-folded, composed form used for matching
        std::string name;    // key into known_
    };

    void remember(const std::string& name, const std::string& label);

    NumberTable numbers_;
    std::map<MaskKind, std::int64_t> next_;
    std::map<std::string, std::string> known_;
    std::unordered_map<std::string, std::int64_t> memo_;
    // By kind and key as passed to label(). A remembered name's memo holds while no name of
    // known_ has been given another label since: adding names leaves every memo valid.
    std::array<LabelMemos, allMaskKinds.size()> labelMemos_;
    std::uint64_t relabels_ = 0;
    // Derived from known_: remembered names by the first byte of their folded form, longest
    // first, so that scrubbing tries only the names that can start at a position.
    std::unordered_map<char, std::vector<ScrubName>> scrubIndex_;
};

}  // namespace zentor
