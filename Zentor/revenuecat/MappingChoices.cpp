/*
 * Turns the directory's App Store apps into the rows of a choice list, and translates between a
 * saved choice and the value of its row. Candidates are searched by their real names and only then
 * turned into rows, where masking applies to the shown text and never to the value. Nothing is
 * kept between calls.
 */
#include "Zentor/revenuecat/MappingChoices.h"

#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/revenuecat/RevenueCatDirectory.h"

namespace zentor::MappingChoices {

namespace {

// The result is a view into the given text, which must outlive it. In "  my app\t" the first kept
// position is 2 and the last is 7, so 6 characters remain.
std::string_view trimmedSpacesAndTabs(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<RevenueCatTarget> candidates(const RevenueCatDirectory* directory) {
    return directory != nullptr ? directory->appStoreApps() : std::vector<RevenueCatTarget>{};
}

bool showsSearch(std::size_t candidateCount) { return candidateCount >= searchFrom; }

bool matches(const RevenueCatTarget& candidate, const std::string& search) {
    const std::string_view query = trimmedSpacesAndTabs(search);
    if (query.empty()) return true;
    // Both sides are lowercased by the same function. A missing name counts as empty text, which a
    // non-empty query cannot match.
    const std::string needle = unicodeLowercased(query);
    for (const std::optional<std::string>* text :
         {&candidate.app.name, &candidate.project.name, &candidate.app.bundleId}) {
        if (unicodeLowercased(text->value_or("")).find(needle) != std::string::npos) return true;
    }
    return false;
}

Row candidateRow(const RevenueCatTarget& candidate, NameMask& mask) {
    const bool hidden = mask.enabled();
    Row row;
    // Without a name the unmasked title falls back to the id, so a row is not left untitled for
    // want of one.
    row.title = hidden ? mask.rcApp(candidate.app.id, candidate.app.name.value_or(""))
                       : candidate.app.name.value_or(candidate.app.id);
    std::string subtitle = "Project: ";
    subtitle += hidden ? mask.project(candidate.project.id, candidate.project.name.value_or(""))
                       : candidate.project.name.value_or(candidate.project.id);
    if (candidate.app.bundleId) {
        const std::string& bundle = *candidate.app.bundleId;
        subtitle += " \u00b7 ";
        subtitle += hidden && !bundle.empty() ? mask.bundle(bundle) : bundle;
    }
    row.subtitle = std::move(subtitle);
    // Built from the real ids even while names are hidden, so that masking cannot change what is
    // saved.
    row.value = candidate.project.id + "/" + candidate.app.id;
    return row;
}

std::vector<Row> rows(const std::vector<RevenueCatTarget>& candidates, const std::string& search, NameMask& mask) {
    std::vector<Row> result;
    result.push_back(
        {"Automatic (recommended)", std::string("Matches by bundle id, then by app name"), automaticValue});
    // The search filters only the candidates. With three of them and one match the list has three
    // rows, and with no match the two fixed rows remain.
    for (const RevenueCatTarget& candidate : candidates) {
        if (matches(candidate, search)) result.push_back(candidateRow(candidate, mask));
    }
    result.push_back({"Don't use RevenueCat for this app", std::nullopt, noneValue});
    return result;
}

std::string selection(const RevenueCatChoice& saved) { return saved.stored().value_or(automaticValue); }

RevenueCatChoice choice(const std::string& selection) {
    // The automatic value is handled here; "none" and the project and app pairs go to fromStored.
    if (selection == automaticValue) return RevenueCatChoice::automatic();
    return RevenueCatChoice::fromStored(selection);
}

}  // namespace zentor::MappingChoices
