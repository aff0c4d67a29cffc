#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

class NameMask;
struct RevenueCatChoice;
struct RevenueCatDirectory;
struct RevenueCatTarget;

// What the mapping sheet offers for one promoted app, without drawing: the rows of the choice
// list and what a marked row saves. A row's value is "auto", "none" or the project id, "/"
// and the RevenueCat app id.
namespace MappingChoices {

inline constexpr const char* automaticValue = "auto";
inline constexpr const char* noneValue = "none";
// From this many candidates on the list gets a search field.
inline constexpr std::size_t searchFrom = 9;

struct Row {
    std::string title;
    std::optional<std::string> subtitle;
    std::string value;
    friend bool operator==(const Row&, const Row&) = default;
};

// The App Store apps of the directory in its order; none without a directory.
std::vector<RevenueCatTarget> candidates(const RevenueCatDirectory* directory);
bool showsSearch(std::size_t candidateCount);
// Whether a candidate passes the search: the query without spaces and tabs at its ends,
// found in the unmasked app name, project name or bundle id, ignoring case. An empty query
// passes everything.
bool matches(const RevenueCatTarget& candidate, const std::string& search);
Row candidateRow(const RevenueCatTarget& candidate, NameMask& mask);
// "Automatic (recommended)", the candidates the search lets through, "Don't use RevenueCat
// for this app".
std::vector<Row> rows(const std::vector<RevenueCatTarget>& candidates, const std::string& search, NameMask& mask);

// The value marked when the sheet opens for a saved choice.
std::string selection(const RevenueCatChoice& saved);
// The choice a marked value saves.
RevenueCatChoice choice(const std::string& selection);

}  // namespace MappingChoices

}  // namespace zentor
