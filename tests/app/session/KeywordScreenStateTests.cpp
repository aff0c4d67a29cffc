/*
 * Checks the state that the keyword screens share: the detail mode, rank source, filter, sort
 * order, campaign search and selection. Mode and rank source start from the stored defaults and
 * are written back on each assignment, while signals go out only when a value differs from the one
 * held. Writing and telling are therefore tested apart, with defaults that can be made to fail.
 * The last test follows the jump to the rank screen, which changes several values in one call and
 * has to tell of them in a fixed order.
 */
#include "Zentor/session/KeywordScreenState.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "tests/app/helpers/QtWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

// Defaults whose writes fail while `failing` is set, as a full disk would.
class FlakyDefaults : public UserDefaults {
public:
    std::optional<nlohmann::json> value(const std::string& key) const override { return store.value(key); }
    void set(const std::string& key, const nlohmann::json& value) override {
        // Thrown before the store is touched, so the value written earlier stays readable after a
        // failure.
        if (failing) throw std::runtime_error("disk full");
        store.set(key, value);
    }
    void remove(const std::string& key) override { store.remove(key); }

    // Open to the tests, which read it directly to see what was really written, apart from what
    // the state holds in memory.
    InMemoryDefaults store;
    bool failing = false;
};

TEST(KeywordScreenStateTest, StartsFromTheStoredChoicesAndTheDefaultFilter) {
    struct Case {
        std::optional<std::string> mode;
        std::optional<std::string> source;
        DetailMode expectedMode;
        RankSource expectedSource;
    };
    // A missing or unknown text falls back to campaigns or last week, each choice on its own. The
    // match is exact: "Rank" is read as the rank mode, while "rank" in lower case gives campaigns,
    // and "soon" gives last week.
    for (const Case& c : std::vector<Case>{{std::nullopt, std::nullopt, DetailMode::campaigns, RankSource::lastWeek},
                                           {"Rank", "thisWeek", DetailMode::rank, RankSource::thisWeek},
                                           {"rank", "lastWeek", DetailMode::campaigns, RankSource::lastWeek},
                                           {"Campaigns", "soon", DetailMode::campaigns, RankSource::lastWeek}}) {
        SCOPED_TRACE(c.mode.value_or("-") + " " + c.source.value_or("-"));
        auto defaults = std::make_shared<InMemoryDefaults>();
        // A key is set only when the case has a text, so the first case starts from defaults that
        // lack both keys.
        if (c.mode) defaults->set("detail.mode", *c.mode);
        if (c.source) defaults->set("rank.source", *c.source);
        KeywordScreenState state(defaults);
        EXPECT_EQ(state.mode(), c.expectedMode);
        EXPECT_EQ(state.rankSource(), c.expectedSource);
        EXPECT_EQ(state.filter(), KeywordFilter(KeywordFilter::defaultKinds(), std::nullopt, ""));
        EXPECT_EQ(state.sortOrder(), defaultKeywordSortOrder());
        EXPECT_EQ(state.campaignSearch(), "");
        EXPECT_TRUE(state.selection().empty());
    }
    // Null defaults are refused on construction, not at the first write.
    EXPECT_THROW(KeywordScreenState(nullptr), std::invalid_argument);
}

TEST(KeywordScreenStateTest, EverySetterTellsOnlyAboutAChange) {
    using Setter = std::function<void(KeywordScreenState&)>;
    struct Case {
        const char* name;
        // A pointer to the signal lets one loop watch a different signal in each case.
        void (KeywordScreenState::*signal)();
        // Assigns the value a new state already has and must stay silent; the other setter assigns
        // a different one.
        Setter same;
        Setter other;
    };
    const std::vector<Case> cases{
        {"mode", &KeywordScreenState::modeChanged, [](auto& s) { s.setMode(DetailMode::campaigns); },
         [](auto& s) { s.setMode(DetailMode::rank); }},
        {"rank source", &KeywordScreenState::rankSourceChanged, [](auto& s) { s.setRankSource(RankSource::lastWeek); },
         [](auto& s) { s.setRankSource(RankSource::thisWeek); }},
        {"filter", &KeywordScreenState::filterChanged, [](auto& s) { s.setFilter(s.filter()); },
         [](auto& s) { s.setFilter(KeywordFilter({VerdictKind::leading}, "US", "alpha")); }},
        {"campaign search", &KeywordScreenState::campaignSearchChanged, [](auto& s) { s.setCampaignSearch(""); },
         [](auto& s) { s.setCampaignSearch("summer"); }},
        {"sort order", &KeywordScreenState::sortOrderChanged, [](auto& s) { s.setSortOrder(s.sortOrder()); },
         [](auto& s) {
             s.setSortOrder({{KeywordSortKey::keyword, false}});
         }},
        {"selection", &KeywordScreenState::selectionChanged, [](auto& s) { s.setSelection({}); },
         [](auto& s) { s.setSelection({"1|US"}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each case, as the silent setter relies on the starting values.
        KeywordScreenState state(std::make_shared<InMemoryDefaults>());
        SignalLog told(&state, c.signal);
        c.same(state);
        EXPECT_EQ(told.count(), 0);
        c.other(state);
        EXPECT_EQ(told.count(), 1);
        // The same value a second time is no longer a change, so the count stays at 1.
        c.other(state);
        EXPECT_EQ(told.count(), 1);
    }
}

TEST(KeywordScreenStateTest, ModeAndRankSourceAreStoredOnEveryAssignment) {
    auto defaults = std::make_shared<FlakyDefaults>();
    KeywordScreenState state(defaults);
    // An equal value is written too: the stored one may be missing or stale.
    state.setMode(DetailMode::campaigns);
    state.setRankSource(RankSource::lastWeek);
    // The stored texts are the ones the constructor reads back, with a capital in "Campaigns" and
    // none in "lastWeek".
    EXPECT_EQ(defaults->store.value("detail.mode"), nlohmann::json("Campaigns"));
    EXPECT_EQ(defaults->store.value("rank.source"), nlohmann::json("lastWeek"));

    // A failed write keeps the choice for this run and still tells; the next one stores it.
    defaults->failing = true;
    SignalLog modes(&state, &KeywordScreenState::modeChanged);
    SignalLog sources(&state, &KeywordScreenState::rankSourceChanged);
    state.setMode(DetailMode::rank);
    state.setRankSource(RankSource::thisWeek);
    EXPECT_EQ(state.mode(), DetailMode::rank);
    EXPECT_EQ(state.rankSource(), RankSource::thisWeek);
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(sources.count(), 1);
    // The screen is now in rank mode while the store still holds the older text, so the two differ
    // until a later write succeeds.
    EXPECT_EQ(defaults->store.value("detail.mode"), nlohmann::json("Campaigns"));

    defaults->failing = false;
    // The state already holds this value, so no signal follows and the counts stay at 1, yet the
    // write is made again. Skipping equal values here would leave the store stale after a failed
    // write.
    state.setMode(DetailMode::rank);
    state.setRankSource(RankSource::thisWeek);
    EXPECT_EQ(defaults->store.value("detail.mode"), nlohmann::json("Rank"));
    EXPECT_EQ(defaults->store.value("rank.source"), nlohmann::json("thisWeek"));
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(sources.count(), 1);
    // Nothing else is written.
    EXPECT_FALSE(defaults->store.value("filter"));
}

TEST(KeywordScreenStateTest, ShowInRankTellsEachFilterFieldThenTheSelectionThenTheMode) {
    struct Case {
        const char* name;
        // No value leaves the selection as it is, which is why the search case still ends with
        // "9|US".
        std::optional<std::set<std::string>> selection;
        // The filter signal comes three times because kinds, country and search are set one after
        // another. The mode comes last, so whoever reacts to it finds the filter and selection
        // already in place.
        std::vector<std::string> told;
        std::set<std::string> selected;
    };
    const std::vector<Case> cases{
        {"search", std::nullopt, {"filter", "filter", "filter", "mode"}, {"9|US"}},
        {"selection",
         std::set<std::string>{"1|US", "1|DE"},
         {"filter", "filter", "filter", "selection", "mode"},
         {"1|US", "1|DE"}},
        {"same selection", std::set<std::string>{"9|US"}, {"filter", "filter", "filter", "mode"}, {"9|US"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto defaults = std::make_shared<InMemoryDefaults>();
        KeywordScreenState state(defaults);
        // Differs from the outcome in all three fields, so each of them has a change to tell
        // about.
        state.setFilter(KeywordFilter({VerdictKind::behind}, "US", "old"));
        state.setSelection({"9|US"});
        std::vector<std::string> told;
        // Connected after the setup, so the signals of the two setters above are not recorded.
        // Being declared after the list, it is destroyed first, and its connections end before the
        // list goes.
        QObject receiver;
        QObject::connect(&state, &KeywordScreenState::filterChanged, &receiver, [&] { told.push_back("filter"); });
        QObject::connect(&state, &KeywordScreenState::selectionChanged, &receiver,
                         [&] { told.push_back("selection"); });
        QObject::connect(&state, &KeywordScreenState::modeChanged, &receiver, [&] { told.push_back("mode"); });

        // A case with a selection passes an empty search, which must clear "old" and not keep it.
        state.showInRank(c.selection ? "" : "alpha", c.selection);
        EXPECT_EQ(told, c.told);
        // Every verdict kind is switched on, so the filter cannot hide the keyword that was asked
        // for.
        EXPECT_EQ(state.filter().kinds.size(), allVerdictKinds().size());
        EXPECT_FALSE(state.filter().country);
        EXPECT_EQ(state.filter().search, c.selection ? "" : "alpha");
        EXPECT_EQ(state.selection(), c.selected);
        EXPECT_EQ(state.mode(), DetailMode::rank);
        EXPECT_EQ(defaults->value("detail.mode"), nlohmann::json("Rank"));
    }
}

}  // namespace
}  // namespace zentor::test
