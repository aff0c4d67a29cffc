/*
 * Builds a made-up ads account from a seed and answers questions about it, so the same seed, sizes
 * and last day give the same data. generate() fills flat vectors of orgs, apps, campaigns, ad
 * groups and keywords through the add methods, which also keep maps from id to vector position for
 * the lookups. Metrics are not stored: they are hashed afresh on each call from the seed, the
 * keyword id and the day, then shaped by current bids and statuses. The Json methods render single
 * records, with money held as integer cents until that point.
 */
#include "tools/ads-sim/SimAccount.h"

#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <set>

namespace zentor::sim {

using std::chrono::days;
using std::chrono::sys_days;

namespace {

constexpr std::array<const char*, 40> words{
    "photo",  "editor",  "fitness",    "budget",   "recipe",  "music",   "sleep",   "habit",    "puzzle",  "chess",
    "notes",  "weather", "travel",     "language", "yoga",    "timer",   "scanner", "calendar", "drawing", "piano",
    "guitar", "running", "meditation", "finance",  "tracker", "planner", "diary",   "camera",   "video",   "podcast",
    "reader", "words",   "math",       "kids",     "garden",  "bird",    "star",    "map",      "hiking",  "coffee"};

constexpr std::array<const char*, 10> countryPool{"US", "GB", "DE", "FR", "CA", "AU", "JP", "IT", "ES", "NL"};
constexpr std::array<const char*, 4> currencies{"USD", "EUR", "GBP", "AUD"};

// The SplitMix64 step: unsigned arithmetic wraps by design, and inputs that differ by one bit come
// out unrelated. Altering a constant changes every generated account and metric.
std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Days since 1970-01-01. An earlier date wraps to a huge unsigned value, which still works as hash
// input because it stays distinct.
std::uint64_t dayNumber(sys_days day) { return static_cast<std::uint64_t>(day.time_since_epoch().count()); }

// Writes value with leading zeros up to width; a longer number is written whole, not cut. The
// zeros go in before the converted text, so a minus sign would end up behind them.
void appendPadded(std::string& out, int value, int width) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    for (int pad = width - static_cast<int>(end - buffer); pad > 0; --pad) out.push_back('0');
    out.append(buffer, end);
}

// Treats index as a two-digit number in base 40, the size of the word list, with each digit
// picking one word after its offset. Index 45 with offsets 2 and 3 picks words 7 and 4, "habit
// recipe". Pairs repeat from index 1600, so a round number is appended from there on.
std::string searchTerm(std::size_t index, std::size_t offsetA, std::size_t offsetB) {
    const std::size_t w = words.size();
    std::string term = std::string(words[(index + offsetA) % w]) + " " + words[(index / w + offsetB) % w];
    if (index >= w * w) term += " " + formatInt(static_cast<std::int64_t>(index / (w * w)));
    return term;
}

}  // namespace

std::string centsText(std::int64_t cents) {
    std::string out = cents < 0 ? "-" : "";
    // Negating after the cast to unsigned keeps the smallest 64-bit value from overflowing. The
    // sign is already in out, so -5 becomes "-0.05" although its whole part is zero.
    std::uint64_t magnitude = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    out += formatInt(static_cast<std::int64_t>(magnitude / 100));
    out += '.';
    appendPadded(out, static_cast<int>(magnitude % 100), 2);
    return out;
}

// Accepts plain digits with at most two decimals and returns cents, or nullopt on a sign, other
// characters or a third decimal. Nothing is rounded: "1.234" is refused.
std::optional<std::int64_t> parseCents(std::string_view text) {
    auto dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    // Twelve digits at most, so neither from_chars nor the later multiplication by 100 can
    // overflow 64 bits. That is why the from_chars results go unchecked.
    if (whole.size() > 12 || !isAsciiDigits(whole)) return std::nullopt;
    if (dot != std::string_view::npos && (fraction.size() > 2 || !isAsciiDigits(fraction))) return std::nullopt;
    std::int64_t units = 0;
    std::from_chars(whole.data(), whole.data() + whole.size(), units);
    std::int64_t cents = 0;
    if (!fraction.empty()) {
        std::from_chars(fraction.data(), fraction.data() + fraction.size(), cents);
        // A single decimal digit means tenths: "3.5" reads 5, becomes 50 and gives 350 cents.
        if (fraction.size() == 1) cents *= 10;
    }
    return units * 100 + cents;
}

// The amount goes out as a string with two decimals, not as a JSON number, so no floating-point
// rounding can creep in.
Json moneyJson(std::int64_t cents, const std::string& currency) {
    return Json{{"amount", centsText(cents)}, {"currency", currency}};
}

std::string dayText(sys_days day) {
    std::chrono::year_month_day ymd{day};
    std::string out;
    appendPadded(out, static_cast<int>(ymd.year()), 4);
    out += '-';
    appendPadded(out, static_cast<int>(static_cast<unsigned>(ymd.month())), 2);
    out += '-';
    appendPadded(out, static_cast<int>(static_cast<unsigned>(ymd.day())), 2);
    return out;
}

// Reads exactly YYYY-MM-DD, the form dayText() writes for four-digit years. The length check comes
// first so that the fixed positions below are in bounds.
std::optional<sys_days> parseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + at;
        auto [end, ec] = std::from_chars(first, first + length, value);
        // from_chars stops early at a non-digit and accepts a leading minus, so both the end
        // position and the first character are checked. Without that, "1x" would pass as 1 and
        // "-1" as a number.
        if (ec != std::errc{} || end != first + length || *first == '-' || *first == '+') return std::nullopt;
        return value;
    };
    auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (!y || !m || !d) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year{*y}, std::chrono::month{static_cast<unsigned>(*m)},
                                    std::chrono::day{static_cast<unsigned>(*d)}};
    // Must come before the conversion, which would otherwise roll an impossible day forward:
    // 2023-02-30 would turn into 2023-03-02.
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd};
}

SimMetrics& SimMetrics::operator+=(const SimMetrics& other) {
    impressions += other.impressions;
    taps += other.taps;
    installs += other.installs;
    spendCents += other.spendCents;
    return *this;
}

// Folds the values into the seed one by one, so their order matters. Callers put a distinct tag
// number first (1 for the user id, 7 for keyword metrics), which keeps equal ids in different uses
// from sharing a result.
std::uint64_t SimAccount::hash(std::initializer_list<std::uint64_t> values) const {
    std::uint64_t h = splitmix(seed ^ 0x5EEDULL);
    for (std::uint64_t value : values) h = splitmix(h ^ value);
    return h;
}

// Does not involve the seed; that enters when the result is passed to hash(). Reading bytes as
// unsigned char avoids sign extension, so non-ASCII text hashes alike on every platform.
std::uint64_t SimAccount::hashText(std::string_view text) {
    std::uint64_t h = 0xCBF29CE484222325ULL;  // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ULL;
    return h;
}

// Walks orgs, apps, campaigns, ad groups and keywords in nested order, taking ids from one running
// counter. Campaign and ad group ids feed later hashes, so adding, dropping or reordering an id
// allocation changes the data generated after it.
SimAccount SimAccount::generate(std::uint64_t seed, const SimSizes& sizes, sys_days lastDay) {
    SimAccount account;
    account.seed = seed;
    account.autoTerms = sizes.autoTerms;
    account.lastDay = lastDay;
    // Both ends count: 30 days ending on January 30 start on January 1. A size of zero or less is
    // treated as one day, so firstDay is never after lastDay.
    account.firstDay = lastDay - days{std::max(sizes.days, 1) - 1};
    account.userId = static_cast<std::int64_t>(100000 + account.hash({1}) % 900000);
    // Ids start at a multiple of 10,000 between 10,000,000 and 99,990,000, depending on the seed.
    account.nextId_ = static_cast<std::int64_t>(10000000 + (account.hash({2}) % 9000) * 10000);

    // Counts across all orgs and apps, not per app, so paused campaigns turn up even when each app
    // has just one.
    std::uint64_t campaignCounter = 0;
    for (int o = 0; o < sizes.accounts; ++o) {
        SimOrg org;
        org.id = account.nextId_++;
        org.name = "Sim Org " + formatInt(o + 1);
        org.currency = currencies[static_cast<std::size_t>(o) % currencies.size()];
        org.roles = {o == 0 ? "API Account Manager" : "API Campaign Manager"};
        // The index takes the size before the push, which is the position the new element will
        // get. The add methods rely on the same order.
        account.orgIndex_[org.id] = account.orgs.size();
        account.orgs.push_back(org);

        for (int a = 0; a < sizes.apps; ++a) {
            SimApp app;
            std::uint64_t h = account.hash({3, static_cast<std::uint64_t>(o), static_cast<std::uint64_t>(a)});
            // Gives a ten-digit id. Should two apps hash to the same one, the loop below steps up
            // by one until it is free, which works because appIndex_ is filled as each app is
            // added.
            app.adamId = formatInt(static_cast<std::int64_t>(1000000000 + h % 800000000));
            while (account.appIndex_.count(app.adamId)) app.adamId = formatInt(*parseInt(app.adamId) + 1);
            app.orgId = org.id;
            std::string word = words[h % words.size()];
            app.name = "Sim " + word + " " + formatInt(static_cast<std::int64_t>(o * sizes.apps + a + 1));
            app.bundleId = "com.example.sim." + word + formatInt(static_cast<std::int64_t>(o * sizes.apps + a + 1));
            // The two offsets come from the app's hash, so apps can start at different places in
            // the word list while still sharing some terms.
            for (int s = 0; s < sizes.searchTerms; ++s)
                app.searchTerms.push_back(searchTerm(static_cast<std::size_t>(s), h % 7, (h >> 8) % 11));
            account.appIndex_[app.adamId] = account.apps.size();
            account.apps.push_back(app);

            for (int c = 0; c < sizes.campaigns; ++c, ++campaignCounter) {
                SimCampaign campaign;
                // Set here and not left to addCampaign(), because the hash for the campaign's
                // other fields needs the id.
                campaign.id = account.nextId_++;
                campaign.orgId = org.id;
                campaign.adamId = app.adamId;
                std::uint64_t ch = account.hash({4, static_cast<std::uint64_t>(campaign.id)});
                campaign.name = app.name + " - Campaign " + formatInt(c + 1);
                // Every third campaign is paused, so any account of three or more has both kinds.
                campaign.status = campaignCounter % 3 == 2 ? "PAUSED" : "ENABLED";
                // One to three neighbours from the pool, wrapping at its end: a start at position
                // 9 with three countries gives NL, US, GB. The pool is longer than three, so none
                // repeats.
                std::size_t countryCount = 1 + ch % 3;
                for (std::size_t k = 0; k < countryCount; ++k)
                    campaign.countries.push_back(countryPool[(ch / 7 + k) % countryPool.size()]);
                // A whole amount from 50.00 to 499.00 in the org's currency.
                campaign.dailyBudgetCents = static_cast<std::int64_t>((50 + (ch >> 12) % 450) * 100);
                // About half the campaigns get a total budget, sixty times the daily one. The
                // others leave it unset, and campaignJson() then omits the field.
                if ((ch >> 20) % 2 == 0) campaign.budgetCents = campaign.dailyBudgetCents * 60;
                account.addCampaign(campaign);

                for (int g = 0; g < sizes.adGroups; ++g) {
                    SimAdGroup group;
                    group.orgId = org.id;
                    group.campaignId = campaign.id;
                    group.name = "Ad Group " + formatInt(g + 1);
                    std::uint64_t gh =
                        account.hash({5, static_cast<std::uint64_t>(campaign.id), static_cast<std::uint64_t>(g)});
                    // The first ad group is always enabled, so a campaign with ad groups has at
                    // least one whose keywords can show.
                    group.status = (g > 0 && gh % 5 == 0) ? "PAUSED" : "ENABLED";
                    group.defaultBidCents = static_cast<std::int64_t>(50 + gh % 250);
                    const SimAdGroup& added = account.addAdGroup(group);
                    // Copies the id out, since the reference points into a vector and may dangle
                    // once another ad group is added.
                    const std::int64_t groupId = added.id;

                    for (int k = 0; k < sizes.keywords; ++k) {
                        SimKeyword keyword;
                        keyword.orgId = org.id;
                        keyword.campaignId = campaign.id;
                        keyword.adGroupId = groupId;
                        // Numbers keywords consecutively across the app's campaigns and ad groups,
                        // then wraps over its terms. With 2 ad groups of 10 keywords and 25 terms,
                        // c = 1, g = 1, k = 3 gives 33, hence term 8. The max avoids a modulo by
                        // zero.
                        std::size_t termIndex =
                            static_cast<std::size_t>((c * sizes.adGroups + g) * sizes.keywords + k) %
                            static_cast<std::size_t>(std::max(sizes.searchTerms, 1));
                        keyword.text = sizes.searchTerms > 0 ? app.searchTerms[termIndex] : "keyword";
                        // A group with more keywords than terms reuses them, so the round is
                        // appended: with 5 terms, k = 7 gets the suffix 1. With no terms at all
                        // the texts run "keyword 0", "keyword 1" and so on.
                        if (k >= sizes.searchTerms) keyword.text += " " + formatInt(k / std::max(sizes.searchTerms, 1));
                        keyword.matchType = k % 3 == 2 ? "BROAD" : "EXACT";
                        std::uint64_t kh =
                            account.hash({6, static_cast<std::uint64_t>(groupId), static_cast<std::uint64_t>(k)});
                        // Every fifth keyword has no bid of its own and falls back to the ad
                        // group's default in the metrics. The rest bid 0.30 to 4.29.
                        if (k % 5 != 4) keyword.bidCents = static_cast<std::int64_t>(30 + kh % 400);
                        keyword.status = kh % 7 == 3 ? "PAUSED" : "ENABLED";
                        account.addKeyword(keyword);
                    }
                    if (g == 0) {
                        // The id of 0 asks addNegativeKeyword() to assign one. This entry belongs
                        // to the first ad group; the one added after the loop has no ad group and
                        // so belongs to the whole campaign.
                        account.addNegativeKeyword(SimNegativeKeyword{0, org.id, campaign.id, groupId, "cheap " + word,
                                                                      "BROAD", "ACTIVE", false});
                    }
                }
                account.addNegativeKeyword(
                    SimNegativeKeyword{0, org.id, campaign.id, std::nullopt, "free " + word, "EXACT", "ACTIVE", false});
            }
        }
    }
    return account;
}

// Returns null for an unknown id, as the lookups below do. The maps hold vector positions, so
// erasing or reordering elements would make them point at the wrong ones, and a returned pointer
// can dangle once its vector grows.
const SimOrg* SimAccount::org(std::int64_t id) const {
    auto it = orgIndex_.find(id);
    return it == orgIndex_.end() ? nullptr : &orgs[it->second];
}
const SimApp* SimAccount::app(std::string_view adamId) const {
    auto it = appIndex_.find(std::string(adamId));
    return it == appIndex_.end() ? nullptr : &apps[it->second];
}
// Gives write access to the stored campaign. Its id must not be changed this way, because
// campaignIndex_ would keep the old key.
SimCampaign* SimAccount::campaign(std::int64_t id) {
    auto it = campaignIndex_.find(id);
    return it == campaignIndex_.end() ? nullptr : &campaigns[it->second];
}
const SimCampaign* SimAccount::campaign(std::int64_t id) const {
    auto it = campaignIndex_.find(id);
    return it == campaignIndex_.end() ? nullptr : &campaigns[it->second];
}
SimAdGroup* SimAccount::adGroup(std::int64_t id) {
    auto it = adGroupIndex_.find(id);
    return it == adGroupIndex_.end() ? nullptr : &adGroups[it->second];
}
const SimAdGroup* SimAccount::adGroup(std::int64_t id) const {
    auto it = adGroupIndex_.find(id);
    return it == adGroupIndex_.end() ? nullptr : &adGroups[it->second];
}
SimKeyword* SimAccount::keyword(std::int64_t id) {
    auto it = keywordIndex_.find(id);
    return it == keywordIndex_.end() ? nullptr : &keywords[it->second];
}

// Returns positions in keywords, not ids, and includes paused and deleted entries. The static
// empty vector lets an unknown campaign return a valid reference too.
const std::vector<std::size_t>& SimAccount::keywordsOfCampaign(std::int64_t campaignId) const {
    static const std::vector<std::size_t> none;
    auto it = keywordsByCampaign_.find(campaignId);
    return it == keywordsByCampaign_.end() ? none : it->second;
}

const std::vector<std::size_t>& SimAccount::adGroupsOfCampaign(std::int64_t campaignId) const {
    static const std::vector<std::size_t> none;
    auto it = adGroupsByCampaign_.find(campaignId);
    return it == adGroupsByCampaign_.end() ? none : it->second;
}

// The set removes duplicates and sorts the codes. Paused and deleted campaigns count as well, and
// an app without campaigns gives an empty list.
std::vector<std::string> SimAccount::countriesOfApp(std::string_view adamId) const {
    std::set<std::string> countries;
    for (const auto& campaign : campaigns)
        if (campaign.adamId == adamId) countries.insert(campaign.countries.begin(), campaign.countries.end());
    return {countries.begin(), countries.end()};
}

// An id of 0 gets the next free number; any other is kept as given. Reusing an existing id
// redirects the index to the new entry while the old one stays in the vector. The returned
// reference holds until the vector grows.
SimCampaign& SimAccount::addCampaign(SimCampaign campaign) {
    if (campaign.id == 0) campaign.id = nextId_++;
    campaignIndex_[campaign.id] = campaigns.size();
    campaigns.push_back(std::move(campaign));
    return campaigns.back();
}

SimAdGroup& SimAccount::addAdGroup(SimAdGroup group) {
    if (group.id == 0) group.id = nextId_++;
    adGroupIndex_[group.id] = adGroups.size();
    // Files the group under its campaign once, at insertion, so campaignId must be set beforehand
    // and left alone afterwards. The campaign's existence is not checked.
    adGroupsByCampaign_[group.campaignId].push_back(adGroups.size());
    adGroups.push_back(std::move(group));
    return adGroups.back();
}

// Parents are not checked here either: a keyword whose ad group or campaign is missing is stored
// but yields zero metrics, because activeOn() rejects it.
SimKeyword& SimAccount::addKeyword(SimKeyword keyword) {
    if (keyword.id == 0) keyword.id = nextId_++;
    keywordIndex_[keyword.id] = keywords.size();
    keywordsByCampaign_[keyword.campaignId].push_back(keywords.size());
    keywords.push_back(std::move(keyword));
    return keywords.back();
}

// No map is kept for negative keywords, so finding one by id means scanning the vector.
SimNegativeKeyword& SimAccount::addNegativeKeyword(SimNegativeKeyword keyword) {
    if (keyword.id == 0) keyword.id = nextId_++;
    negativeKeywords.push_back(std::move(keyword));
    return negativeKeywords.back();
}

std::string SimAccount::currencyOf(std::int64_t orgId) const {
    const SimOrg* found = org(orgId);
    return found ? found->currency : "USD";
}

// Sends adamId both as a number and, under promotedObjectId, as a string. The text must therefore
// parse as an integer, since the parse result is dereferenced directly. The serving and display
// statuses follow from status alone.
Json SimAccount::campaignJson(const SimCampaign& campaign) const {
    const std::string currency = currencyOf(campaign.orgId);
    Json out{
        {"id", campaign.id},
        {"orgId", campaign.orgId},
        {"name", campaign.name},
        {"adamId", *parseInt(campaign.adamId)},
        {"promotedObjectType", "APPSTORE_APP"},
        {"promotedObjectId", campaign.adamId},
        {"status", campaign.status},
        {"servingStatus", campaign.status == "ENABLED" ? "RUNNING" : "NOT_RUNNING"},
        {"displayStatus", campaign.status == "ENABLED" ? "RUNNING" : "PAUSED"},
        {"deleted", campaign.deleted},
        {"countriesOrRegions", campaign.countries},
        {"dailyBudgetAmount", moneyJson(campaign.dailyBudgetCents, currency)},
        {"supplySources", Json::array({"APPSTORE_SEARCH_RESULTS"})},
        {"adChannelType", "SEARCH"},
        {"billingEvent", "TAPS"},
    };
    // An unset budget leaves the key out altogether and does not write null.
    if (campaign.budgetCents) out["budgetAmount"] = moneyJson(*campaign.budgetCents, currency);
    return out;
}

// The default bid appears twice, on its own and inside bidStrategy, both from the same field so
// they cannot disagree.
Json SimAccount::adGroupJson(const SimAdGroup& group) const {
    const std::string currency = currencyOf(group.orgId);
    return Json{
        {"id", group.id},
        {"campaignId", group.campaignId},
        {"orgId", group.orgId},
        {"name", group.name},
        {"status", group.status},
        {"deleted", group.deleted},
        {"pricingModel", "CPT"},
        {"defaultBidAmount", moneyJson(group.defaultBidCents, currency)},
        {"bidStrategy",
         {{"bidStrategyType", "MANUAL_CPT"},
          {"bidStrategyGoal", "TAP"},
          {"bid", moneyJson(group.defaultBidCents, currency)}}},
    };
}

// The creation time is derived, not stored: 08:00 on the day 30 days before firstDay, which puts
// it ahead of all metrics. A keyword with no modification time reports that same moment.
Json SimAccount::keywordJson(const SimKeyword& keyword) const {
    Json out{
        {"id", keyword.id},
        {"campaignId", keyword.campaignId},
        {"adGroupId", keyword.adGroupId},
        {"text", keyword.text},
        {"matchType", keyword.matchType},
        {"status", keyword.status},
        {"deleted", keyword.deleted},
        {"creationTime", dayText(firstDay - days{30}) + "T08:00:00.000"},
        {"modificationTime",
         keyword.modificationTime.empty() ? dayText(firstDay - days{30}) + "T08:00:00.000" : keyword.modificationTime},
    };
    if (keyword.bidCents) out["bid"] = moneyJson(*keyword.bidCents, currencyOf(keyword.orgId));
    return out;
}

// A missing adGroupId key is what marks a campaign-level entry.
Json SimAccount::negativeKeywordJson(const SimNegativeKeyword& keyword) const {
    Json out{
        {"id", keyword.id},         {"campaignId", keyword.campaignId},
        {"text", keyword.text},     {"matchType", keyword.matchType},
        {"status", keyword.status}, {"deleted", keyword.deleted},
    };
    if (keyword.adGroupId) out["adGroupId"] = *keyword.adGroupId;
    return out;
}

namespace {

// Whether a keyword can show on a day, given its ad group and campaign.
bool activeOn(const SimAccount& account, const SimKeyword& keyword, const SimAdGroup* group,
              const SimCampaign* campaign, sys_days day) {
    if (day < account.firstDay || day > account.lastDay) return false;
    // Looks at the present status, not a history, so pausing or deleting a keyword or its ad group
    // empties its past days as well.
    if (keyword.deleted || keyword.status != "ENABLED") return false;
    if (group == nullptr || group->deleted || group->status != "ENABLED") return false;
    if (campaign == nullptr || campaign->deleted) return false;
    if (campaign->status != "ENABLED") {
        // Paused half-way through the active days.
        auto half = account.firstDay + days{(account.lastDay - account.firstDay).count() / 2};
        // The middle day still counts: January 1 to January 30 differ by 29 days, half is 14, so
        // January 15 is the last active day.
        return day <= half;
    }
    return true;
}

}  // namespace

SimMetrics SimAccount::keywordMetrics(const SimKeyword& keyword, sys_days day) const {
    return keywordMetrics(keyword, day, day);
}

// Adds up independent days, so a range equals the sum of its parts however it is split. The bid is
// read at call time, so changing it also changes the spend of past days.
SimMetrics SimAccount::keywordMetrics(const SimKeyword& keyword, sys_days from, sys_days to) const {
    SimMetrics total;
    const SimAdGroup* group = adGroup(keyword.adGroupId);
    const SimCampaign* owner = campaign(keyword.campaignId);
    const std::int64_t bid = keyword.bidCents.value_or(group ? group->defaultBidCents : 100);
    // Clamps the range to the account's days, which also bounds the loop for very wide requests. A
    // reversed or outside range runs no iteration and returns the initial totals.
    for (sys_days day = std::max(from, firstDay); day <= std::min(to, lastDay); day += days{1}) {
        if (!activeOn(*this, keyword, group, owner, day)) continue;
        // One hash serves all four figures: each takes different bits through a shift, so the
        // rates vary separately from the impressions.
        std::uint64_t h = hash({7, static_cast<std::uint64_t>(keyword.id), dayNumber(day)});
        SimMetrics m;
        m.impressions = static_cast<std::int64_t>(h % 300);
        // A tap rate of 2 to 13 percent, rounded down. As rates stay below 100 percent, taps
        // cannot exceed impressions, nor installs taps. For example, 250 impressions at 10 percent
        // give 25 taps, and 40 percent of those give 10 installs.
        m.taps = m.impressions * static_cast<std::int64_t>(2 + (h >> 16) % 12) / 100;
        m.installs = m.taps * static_cast<std::int64_t>(10 + (h >> 24) % 50) / 100;
        // Each tap costs 40 to 99 percent of the bid. Dividing last rounds just once: 25 taps at a
        // bid of 200 and 75 percent cost 3750 cents.
        m.spendCents = m.taps * bid * static_cast<std::int64_t>(40 + (h >> 32) % 60) / 100;
        total += m;
    }
    return total;
}

// Draws from its own hash, so the figures over all terms and countries do not add up to
// keywordMetrics(). Neither the term nor the country is checked against the app or campaign: any
// text gives numbers, the same on each call.
SimMetrics SimAccount::searchTermMetrics(const SimKeyword& keyword, std::string_view term, std::string_view country,
                                         sys_days from, sys_days to) const {
    SimMetrics total;
    const SimAdGroup* group = adGroup(keyword.adGroupId);
    const SimCampaign* owner = campaign(keyword.campaignId);
    const std::int64_t bid = keyword.bidCents.value_or(group ? group->defaultBidCents : 100);
    const std::uint64_t termHash = hashText(term), countryHash = hashText(country);
    for (sys_days day = std::max(from, firstDay); day <= std::min(to, lastDay); day += days{1}) {
        if (!activeOn(*this, keyword, group, owner, day)) continue;
        std::uint64_t h = hash({8, static_cast<std::uint64_t>(keyword.id), termHash, countryHash, dayNumber(day)});
        SimMetrics m;
        // At most 119 a day for one term in one country, against 299 for a keyword as a whole. The
        // rates below match those in keywordMetrics(), so a change to one formula needs the other
        // changed too if they are to stay alike.
        m.impressions = static_cast<std::int64_t>(h % 120);
        m.taps = m.impressions * static_cast<std::int64_t>(2 + (h >> 16) % 12) / 100;
        m.installs = m.taps * static_cast<std::int64_t>(10 + (h >> 24) % 50) / 100;
        m.spendCents = m.taps * bid * static_cast<std::int64_t>(40 + (h >> 32) % 60) / 100;
        total += m;
    }
    return total;
}

}  // namespace zentor::sim
