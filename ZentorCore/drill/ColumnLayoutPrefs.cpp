// The texts the drill columns are remembered under, the table's customisation readers and
// the one-time migrations of the stored choices.
#include "ZentorCore/drill/ColumnLayout.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace zentor::ColumnLayout {

namespace {

// The pieces are views into the text, so they must not outlive it. Empty pieces vanish: "a,,b"
// gives "a" and "b". After the last piece, start becomes size + 1, which ends the loop.
std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Ids that parseDrillColumn does not recognise are skipped, so one unknown name does not spoil the
// rest of a stored list. Duplicates stay in; callers remove them through a set or sanitizeOrder.
std::vector<DrillColumn> knownColumns(std::string_view text) {
    std::vector<DrillColumn> result;
    for (auto piece : nonEmptyPieces(text, ',')) {
        if (auto column = parseDrillColumn(piece)) result.push_back(*column);
    }
    return result;
}

std::string joinedIds(std::vector<std::string> ids) {
    std::string text;
    for (const auto& id : ids) {
        if (!text.empty()) text += ',';
        text += id;
    }
    return text;
}

// Sorts by id text rather than by enum position, so the same set gives the same stored text even
// if the enum is rearranged.
std::string sortedIds(const std::set<DrillColumn>& columns) {
    std::vector<std::string> ids;
    for (DrillColumn column : columns) ids.push_back(rawValue(column));
    std::sort(ids.begin(), ids.end());
    return joinedIds(std::move(ids));
}

// The column id of a customisation key {"base": {"explicit": {"_0": id}}}.
std::optional<std::string> keyId(const nlohmann::json& key) {
    // Each level is checked for its type before it is entered, so a key of another shape yields
    // nothing instead of making the JSON library throw.
    if (!key.is_object()) return std::nullopt;
    auto base = key.find("base");
    if (base == key.end() || !base->is_object()) return std::nullopt;
    auto named = base->find("explicit");
    if (named == base->end() || !named->is_object()) return std::nullopt;
    auto id = named->find("_0");
    if (id == named->end() || !id->is_string()) return std::nullopt;
    return id->get<std::string>();
}

std::optional<nlohmann::json> customizationMember(std::string_view document, const char* member) {
    // The false argument turns parse errors into a discarded value instead of an exception. The
    // member is returned as a copy because the parsed document ends with this function.
    nlohmann::json json = nlohmann::json::parse(document, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto found = json.find(member);
    if (found == json.end() || !found->is_array()) return std::nullopt;
    return *found;
}

std::optional<std::string> storedText(const UserDefaults& defaults, const std::string& key) {
    auto value = defaults.value(key);
    // A value of another type is treated like a missing one.
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// Turns a column on once for every user who chose their keyword columns before it existed.
void addToChosenKeywordsOnce(UserDefaults& defaults, const char* flag, DrillColumn column) {
    auto done = defaults.value(flag);
    if (done && done->is_boolean() && done->get<bool>()) return;
    // The flag is set before the checks below, so the attempt counts as done even when nothing is
    // added. A user who later turns the column off will not get it back on the next run.
    defaults.set(flag, true);

    const std::string chosenKey = prefsKey(DrillScreenKind::keywords);
    auto text = storedText(defaults, chosenKey);
    // Without a readable saved choice there is nothing to extend; resolve then works from the
    // defaults.
    if (!text) return;
    auto chosen = parse(*text);
    if (!chosen || chosen->contains(column)) return;
    auto hiddenText = storedText(defaults, hiddenKey(DrillScreenKind::keywords));
    // A column the user has hidden is left out of the choice too.
    if (hiddenText && parseHidden(*hiddenText).contains(column)) return;
    chosen->insert(column);
    defaults.set(chosenKey, encode(*chosen));
}

}  // namespace

// These four keys and the text prefixes below are the storage format: changing one makes existing
// saved values unreadable. The kind at the end keeps each screen's choices apart.
std::string prefsKey(DrillScreenKind kind) { return "campaignsColumns.v2." + rawValue(kind); }
std::string hiddenKey(DrillScreenKind kind) { return "campaignsHidden.v1." + rawValue(kind); }
std::string orderKey(DrillScreenKind kind) { return "campaignsOrder.v1." + rawValue(kind); }
std::string widthsKey(DrillScreenKind kind) { return "campaignsWidths.v1." + rawValue(kind); }

// Tells "no choice" from "chose nothing": text without the prefix gives nullopt, which lets
// resolve use the defaults, while a bare "v2:" gives an empty set, which shows no chosen columns.
std::optional<std::set<DrillColumn>> parse(std::string_view text) {
    if (!text.starts_with("v2:")) return std::nullopt;
    auto list = knownColumns(text.substr(3));
    return std::set<DrillColumn>(list.begin(), list.end());
}

std::string encode(const std::set<DrillColumn>& columns) { return "v2:" + sortedIds(columns); }

std::set<DrillColumn> parseHidden(std::string_view text) {
    auto list = knownColumns(text);
    return {list.begin(), list.end()};
}

std::string encodeHidden(const std::set<DrillColumn>& columns) { return sortedIds(columns); }

std::optional<std::vector<DrillColumn>> parseOrder(std::string_view text, DrillScreenKind kind) {
    if (!text.starts_with("v1:")) return std::nullopt;
    auto list = knownColumns(text.substr(3));
    // A list with no recognised id counts as no saved order; otherwise sanitizeOrder would turn it
    // into a full catalogue order.
    if (list.empty()) return std::nullopt;
    return sanitizeOrder(list, kind);
}

std::string encodeOrder(const std::vector<DrillColumn>& order) {
    std::vector<std::string> ids;
    for (DrillColumn column : order) ids.push_back(rawValue(column));
    return "v1:" + joinedIds(std::move(ids));
}

// Reads entries such as "taps:80". An entry is skipped unless it has exactly two parts, a known
// column and a finite positive width. For a repeated column the last entry wins. Column bounds are
// not applied here; the layout clamps when it uses the width.
std::map<DrillColumn, double> parseWidths(std::string_view text) {
    std::map<DrillColumn, double> widths;
    for (auto entry : nonEmptyPieces(text, ',')) {
        auto parts = nonEmptyPieces(entry, ':');
        if (parts.size() != 2) continue;
        auto column = parseDrillColumn(parts[0]);
        auto width = parseDouble(parts[1]);
        if (!column || !width || !std::isfinite(*width) || *width <= 0) continue;
        widths[*column] = *width;
    }
    return widths;
}

std::string encodeWidths(const std::map<DrillColumn, double>& widths) {
    std::vector<std::string> entries;
    for (const auto& [column, width] : widths)
        entries.push_back(rawValue(column) + ":" + formatFixed(std::round(width), 0));
    std::sort(entries.begin(), entries.end());
    return joinedIds(std::move(entries));
}

std::vector<DrillColumn> sanitizeOrder(const std::vector<DrillColumn>& order, DrillScreenKind kind) {
    std::vector<DrillColumn> result;
    auto add = [&](DrillColumn column) {
        // The ad group column is admitted whether or not it is currently showing, so its place in
        // the order survives while it is absent.
        if (DrillColumns::applies(column, kind, true) &&
            std::find(result.begin(), result.end(), column) == result.end()) {
            result.push_back(column);
        }
    };
    for (DrillColumn column : order) add(column);
    for (DrillColumn column : allDrillColumns()) add(column);
    return result;
}

// Hidden columns keep their slots while the visible ones are refilled in their new order. Saved
// {bid, taps, ttr, match} with visible {match, taps} gives {bid, match, ttr, taps}: bid and ttr
// stay, and the second and fourth slots take match and then taps.
std::vector<DrillColumn> mergeOrder(const std::vector<DrillColumn>& saved, const std::vector<DrillColumn>& visible) {
    auto unique = [](const std::vector<DrillColumn>& list) {
        std::vector<DrillColumn> result;
        for (DrillColumn column : list) {
            if (std::find(result.begin(), result.end(), column) == result.end()) result.push_back(column);
        }
        return result;
    };
    std::vector<DrillColumn> slots = unique(saved);
    std::vector<DrillColumn> visibleOrder = unique(visible);
    for (DrillColumn column : visibleOrder) {
        // Each visible column needs a slot of its own. With both lists free of duplicates, the
        // visible slots then number exactly visibleOrder.size(), which keeps next in range below.
        if (std::find(slots.begin(), slots.end(), column) == slots.end()) slots.push_back(column);
    }
    std::size_t next = 0;
    for (DrillColumn& slot : slots) {
        bool isVisible = std::find(visibleOrder.begin(), visibleOrder.end(), slot) != visibleOrder.end();
        if (isVisible) slot = visibleOrder[next++];
    }
    return slots;
}

std::vector<DrillColumn> reorderShown(const std::vector<DrillColumn>& current,
                                      const std::vector<std::string>& draggedIDs) {
    std::vector<DrillColumn> result;
    for (const auto& id : draggedIDs) {
        auto column = parseDrillColumn(id);
        // Dragged ids can include columns that are unknown or not shown; these are passed over, so
        // the result holds just the columns of current.
        if (!column || std::find(current.begin(), current.end(), *column) == current.end()) continue;
        if (std::find(result.begin(), result.end(), *column) == result.end()) result.push_back(*column);
    }
    for (DrillColumn column : current) {
        if (std::find(result.begin(), result.end(), column) == result.end()) result.push_back(column);
    }
    return result;
}

std::map<std::string, double> columnWidths(std::string_view customizationJSON) {
    std::map<std::string, double> widths;
    auto states = customizationMember(customizationJSON, "perColumnState");
    if (!states) return widths;
    // The array alternates key and state: element 0 is a key, element 1 its state, and so on. The
    // i + 1 bound leaves out a trailing key without a state.
    for (std::size_t i = 0; i + 1 < states->size(); i += 2) {
        auto id = keyId((*states)[i]);
        const auto& state = (*states)[i + 1];
        if (!id || !state.is_object()) continue;
        auto width = state.find("currentWidth");
        if (width == state.end() || !width->is_number()) continue;
        widths[*id] = width->get<double>();
    }
    return widths;
}

std::vector<std::string> columnOrderIDs(std::string_view customizationJSON) {
    std::vector<std::string> ids;
    auto keys = customizationMember(customizationJSON, "columnOrder");
    if (!keys) return ids;
    // Here each element is a key by itself, unlike the key and state pairs of perColumnState.
    // Unreadable keys are skipped and the others keep their order.
    for (const auto& key : *keys) {
        if (auto id = keyId(key)) ids.push_back(*id);
    }
    return ids;
}

// Reports one column at most: the first in the given order that moved far enough. Laid out at 80,
// a current width of 87 is ignored and 88 is returned. Columns missing from either map are
// skipped.
std::optional<std::pair<DrillColumn, double>> dragged(const std::map<std::string, double>& current,
                                                      const std::map<DrillColumn, double>& laidOut,
                                                      const std::vector<DrillColumn>& order) {
    for (DrillColumn column : order) {
        auto now = current.find(rawValue(column));
        auto before = laidOut.find(column);
        if (now == current.end() || before == laidOut.end()) continue;
        if (std::abs(now->second - before->second) >= 8) return std::make_pair(column, now->second);
    }
    return std::nullopt;
}

// Each of the two column migrations has its own flag, so one having run does not stop the other.
void migrateImpressions(UserDefaults& defaults) {
    addToChosenKeywordsOnce(defaults, impressionsMigrationKey, DrillColumn::impressions);
}

void migrateBid(UserDefaults& defaults) { addToChosenKeywordsOnce(defaults, bidMigrationKey, DrillColumn::bid); }

// Drops the legacy value without converting it. It needs no flag, since repeating the removal
// changes nothing further.
void migrate(UserDefaults& defaults) { defaults.remove(legacyKey); }

}  // namespace zentor::ColumnLayout
