/*
 * Keeps one snapshot of an app's ranks per day and compares a new check with the newest earlier
 * day. A check's statuses become a RankSnapshot, which save() writes after checking the two texts
 * that form its file name. trends() and trend() both go through baseSnapshot(), which reads the
 * app's files again through snapshots() on each call, as the store holds nothing but its folder.
 * Ranks of different days are matched by keyword id and country. The RankScope functions at the
 * end hold no state and decide what happens to statuses of paused campaigns.
 */
#include "ZentorCore/rank/RankHistory.h"

#include "ZentorCore/api/LenientJSONTemplates.h"
#include "ZentorCore/api/StrictJSON.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/platform/Folders.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"

#include <algorithm>
#include <system_error>

namespace zentor {

namespace SJ = StrictJSON;

Json RankSnapshot::Entry::toJson() const {
    Json json = Json::object();
    json["keywordId"] = keywordId;
    json["text"] = text;
    putOptional(json, "country", country);
    // A keyword without a rank is stored without the key, so it reads back as absent and not as
    // rank 0.
    putOptional(json, "rank", rank);
    putOptional(json, "lowShare", lowShare);
    putOptional(json, "highShare", highShare);
    return json;
}

RankSnapshot::Entry RankSnapshot::Entry::fromJson(const Json& json) {
    SJ::object(json, "entries");
    Entry entry;
    entry.keywordId = SJ::requiredInt(json, "keywordId");
    entry.text = SJ::requiredString(json, "text");
    entry.country = SJ::optionalString(json, "country");
    entry.rank = SJ::optionalInt(json, "rank");
    entry.lowShare = SJ::optionalNumber(json, "lowShare");
    entry.highShare = SJ::optionalNumber(json, "highShare");
    return entry;
}

// In the body appId and date name the parameters, which have already been moved from, and not the
// members. Code added there must not read them by these names.
RankSnapshot::RankSnapshot(std::string appId, std::string date, const std::vector<KeywordRankStatus>& statuses)
    : appId(std::move(appId)), date(std::move(date)) {
    entries.reserve(statuses.size());
    for (const auto& status : statuses) {
        // The values fill Entry in the order its fields are declared. lowShare and highShare have
        // the same type, so swapping them would still compile.
        entries.push_back(
            {status.keywordId, status.text, status.country, status.rank, status.lowShare, status.highShare});
    }
}

Json RankSnapshot::toJson() const {
    Json list = Json::array();
    for (const auto& entry : entries) list.push_back(entry.toJson());
    // Each inner list is a pair that starts with a string, so the JSON library builds an object
    // from them and not an array.
    return Json{{"appId", appId}, {"date", date}, {"entries", std::move(list)}};
}

RankSnapshot RankSnapshot::fromJson(const Json& json) {
    SJ::object(json, "snapshot");
    RankSnapshot snapshot;
    snapshot.appId = SJ::requiredString(json, "appId");
    snapshot.date = SJ::requiredString(json, "date");
    // An exception from one entry ends the whole reading; a snapshot is never returned with part
    // of its entries.
    for (const auto& item : SJ::requiredArray(json, "entries")) snapshot.entries.push_back(Entry::fromJson(item));
    return snapshot;
}

std::optional<std::int64_t> RankTrend::change() const {
    if (!previous || !current) return std::nullopt;
    // From rank 5 to rank 2 gives 3, from 2 to 5 gives -3. The subtraction runs this way because a
    // smaller rank is better.
    return *previous - *current;
}

// RankHistoryStore: one file per app and day.

namespace {

bool isDayText(const std::string& text) {
    // all_of is true for an empty text, hence the separate test. Only the characters are checked,
    // not the calendar: 99-99 passes, while a dot or a slash does not.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

std::string fileNameOf(const RankSnapshot& snapshot) { return snapshot.appId + "_" + snapshot.date + ".json"; }

// The row id of a snapshot entry, as KeywordRankStatus::rowId() forms it for a status.
std::string rowIdOf(std::int64_t keywordId, const std::optional<std::string>& country) {
    // Must stay in step with KeywordRankStatus::rowId(), because trends() looks up the ids formed
    // there among the ids formed here. If the two differed, no earlier rank would be found.
    return formatInt(keywordId) + "|" + country.value_or("");
}

}  // namespace

std::filesystem::path RankHistoryStore::defaultDirectory() {
    return applicationSupportFolder(BundleInfo::current().identifier) / "history";
}

std::filesystem::path RankHistoryStore::save(const RankSnapshot& snapshot) const {
    // The app id comes from Apple's answer and becomes a file name: a digit-only id cannot
    // name a folder or climb out of this one.
    if (!isAsciiDigits(snapshot.appId)) {
        throw RankHistoryError("The rank history was not saved because the app id \"" + snapshot.appId +
                               "\" is not a number.");
    }
    if (!isDayText(snapshot.date)) {
        throw RankHistoryError("The rank history was not saved because \"" + snapshot.date + "\" is not a day.");
    }
    const auto file = directory_ / fileNameOf(snapshot);

    // Replacing the day's snapshot is expected; replacing a file we cannot read is not, so
    // such a file is kept aside for a person to look at.
    bool readable = false;
    // The parsed snapshot is thrown away; what counts is whether reading and parsing get through
    // without an exception. A file that does not exist counts as readable, so nothing is moved on
    // the first save of a day.
    try {
        if (auto existing = readFileIfExists(file)) {
            RankSnapshot::fromJson(parseJSON(*existing));
        }
        readable = true;
    } catch (const std::exception&) {
        readable = false;
    }
    // Has to come before the write, which puts the new snapshot under this same name.
    if (!readable) moveAside(file);

    writeFileAtomically(file, dumpPrettyJSON(snapshot.toJson()));
    return file;
}

std::vector<RankSnapshot> RankHistoryStore::snapshots(const std::string& appId) const {
    std::vector<RankSnapshot> result;
    std::error_code error;
    std::filesystem::directory_iterator it(directory_, error);
    // A folder that cannot be opened, for example because nothing was saved yet, gives an empty
    // history.
    if (error) return result;
    // The underscore belongs to the prefix so that app 12 does not pick up the files of app 123.
    const std::string prefix = appId + "_";
    // Stepping with an error code: reading the history never fails, it gives what it could read.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const auto& path = it->path();
        if (!path.filename().string().starts_with(prefix) || path.extension() != ".json") continue;
        try {
            if (auto text = readFileIfExists(path)) result.push_back(RankSnapshot::fromJson(parseJSON(*text)));
        } catch (const std::exception&) {
            // An unreadable snapshot is skipped and left as it is.
        }
    }
    // A directory is listed in no particular order, so the days are sorted here, and
    // baseSnapshot() relies on it. The dates are compared as text, which follows the calendar as
    // long as they are written year first with leading zeros.
    std::stable_sort(result.begin(), result.end(),
                     [](const RankSnapshot& a, const RankSnapshot& b) { return a.date < b.date; });
    return result;
}

std::optional<RankSnapshot> RankHistoryStore::baseSnapshot(const std::string& appId, const std::string& today) const {
    std::optional<RankSnapshot> base;
    for (auto& snapshot : snapshots(appId)) {
        // Strictly before today: a second check on the same day is compared with the earlier day
        // and not with the first check of today.
        if (snapshot.date < today) base = std::move(snapshot);  // ascending: the last one wins
    }
    return base;
}

std::map<std::string, RankTrend> RankHistoryStore::trends(const std::string& appId,
                                                          const std::vector<KeywordRankStatus>& statuses,
                                                          const std::string& today) const {
    std::map<std::string, std::optional<std::int64_t>> previousRanks;
    if (auto base = baseSnapshot(appId, today)) {
        // An entry without a rank is put in too, with an empty value.
        for (const auto& entry : base->entries) previousRanks[rowIdOf(entry.keywordId, entry.country)] = entry.rank;
    }
    std::map<std::string, RankTrend> result;
    for (const auto& status : statuses) {
        const std::string rowId = status.rowId();
        auto found = previousRanks.find(rowId);
        // A keyword missing from the old snapshot and one that had no rank in it both end up
        // without a previous rank, so change() gives nothing for them.
        result[rowId] = RankTrend{status.rank, found == previousRanks.end() ? std::nullopt : found->second};
    }
    return result;
}

RankTrend RankHistoryStore::trend(const std::string& appId, std::int64_t keywordId,
                                  const std::optional<std::string>& country, std::optional<std::int64_t> current,
                                  const std::string& today) const {
    RankTrend result{current, std::nullopt};
    // Reads the app's files once per call. For a whole list of statuses trends() does this reading
    // a single time.
    if (auto base = baseSnapshot(appId, today)) {
        for (const auto& entry : base->entries) {
            if (entry.keywordId == keywordId && entry.country == country) {
                result.previous = entry.rank;
                break;
            }
        }
    }
    return result;
}

namespace RankScope {

// One wish is enough to fetch the paused campaigns. Where they are not wanted, visible() can drop
// them afterwards, but it could not add what was never fetched.
bool fetchIncludesPaused(bool toggle, bool keywordScreensWantPaused) { return toggle || keywordScreensWantPaused; }

std::vector<KeywordRankStatus> visible(const std::vector<KeywordRankStatus>& statuses,
                                       const std::optional<std::vector<std::int64_t>>& pausedCampaignIds,
                                       bool dataIncludesPaused, bool includePaused) {
    if (!dataIncludesPaused || includePaused || !pausedCampaignIds || pausedCampaignIds->empty()) return statuses;
    std::vector<KeywordRankStatus> shown;
    for (const auto& status : statuses) {
        // A status without a campaign id cannot be matched to a paused campaign and stays visible.
        bool paused = status.campaignId && std::find(pausedCampaignIds->begin(), pausedCampaignIds->end(),
                                                     *status.campaignId) != pausedCampaignIds->end();
        if (!paused) shown.push_back(status);
    }
    return shown;
}

bool cacheUsable(bool dataIncludesPaused, const std::optional<std::vector<std::int64_t>>& pausedCampaignIds) {
    // With paused campaigns in the data but no list of them, visible() could not tell which
    // statuses to hide. An empty list is usable: it says that none are paused.
    return !dataIncludesPaused || pausedCampaignIds.has_value();
}

}  // namespace RankScope

}  // namespace zentor
