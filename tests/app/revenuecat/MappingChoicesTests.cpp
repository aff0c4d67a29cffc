/*
 * Checks the choices offered for tying an app to RevenueCat. candidates() takes the App Store apps
 * out of a directory, and rows() filters them by the search text and puts them between a fixed
 * first row, "auto", and a fixed last row, "none". A row's value is the link to saving: choice()
 * turns it into a RevenueCatChoice and selection() turns a choice back into the value. Masking
 * changes what a row shows, not its value.
 */
#include "Zentor/revenuecat/MappingChoices.h"
#include "ZentorCore/revenuecat/RevenueCatChoice.h"
#include "app/revenuecat/RevenueCatFixtures.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

using MappingChoices::Row;

std::vector<std::string> values(const std::vector<Row>& rows) {
    std::vector<std::string> result;
    for (const Row& row : rows) result.push_back(row.value);
    return result;
}

// Puts all apps in one project "p", with ids counted from 0: a count of 8 gives a0 to a7.
RevenueCatDirectory directoryWithApps(int count) {
    std::vector<RCApp> apps;
    for (int i = 0; i < count; ++i) {
        apps.push_back(
            rcApp("a" + std::to_string(i), "App " + std::to_string(i), "com.example.app" + std::to_string(i)));
    }
    return directoryOf({{RCProject{"p", std::string("Project")}, apps}});
}

TEST(MappingChoices, WithoutADirectoryOnlyAutomaticAndNone) {
    auto mask = makeMask();
    // A null directory is allowed and gives an empty candidate list, which rows() still surrounds
    // with the two fixed entries.
    const auto none = MappingChoices::candidates(nullptr);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(MappingChoices::showsSearch(none.size()));
    const std::vector<Row> rows = MappingChoices::rows(none, "", *mask);
    EXPECT_EQ(rows, (std::vector<Row>{
                        {"Automatic (recommended)", std::string("Matches by bundle id, then by app name"), "auto"},
                        {"Don't use RevenueCat for this app", std::nullopt, "none"},
                    }));
    // A directory without App Store apps offers no more.
    const RevenueCatDirectory android = directoryOf(
        {{RCProject{"p", std::nullopt}, {RCApp{"x", std::string("Droid"), std::string("play_store"), std::nullopt}}}});
    EXPECT_TRUE(MappingChoices::candidates(&android).empty());
}

TEST(MappingChoices, SearchFieldFromNineCandidates) {
    const RevenueCatDirectory eight = directoryWithApps(8);
    const RevenueCatDirectory nine = directoryWithApps(9);
    // Tests both sides of the limit: eight candidates show no search field, nine do.
    EXPECT_FALSE(MappingChoices::showsSearch(MappingChoices::candidates(&eight).size()));
    EXPECT_TRUE(MappingChoices::showsSearch(MappingChoices::candidates(&nine).size()));
}

TEST(MappingChoices, CandidateRowsNameAppProjectAndBundle) {
    auto mask = makeMask();
    const RevenueCatTarget named{"k", std::nullopt, RCProject{"p1", std::string("Fitness")},
                                 rcApp("a1", std::string("FitPro"), std::string("com.fit.pro"))};
    const RevenueCatTarget bare{"k", std::nullopt, RCProject{"p2", std::nullopt},
                                rcApp("a2", std::nullopt, std::nullopt)};
    EXPECT_EQ(MappingChoices::candidateRow(named, *mask),
              (Row{"FitPro", std::string("Project: Fitness \u00b7 com.fit.pro"), "p1/a1"}));
    // Missing names fall back to ids, "a2" for the app and "p2" for the project. Without a bundle
    // id the subtitle ends after the project, with no dangling separator.
    EXPECT_EQ(MappingChoices::candidateRow(bare, *mask), (Row{"a2", std::string("Project: p2"), "p2/a2"}));

    mask->setEnabled(true);
    const Row hidden = MappingChoices::candidateRow(named, *mask);
    EXPECT_EQ(hidden.title, mask->rcApp("a1", "FitPro"));
    EXPECT_EQ(*hidden.subtitle,
              "Project: " + mask->project("p1", "Fitness") + " \u00b7 " + mask->bundle("com.fit.pro"));
    // The value keeps the real project and app ids while names are hidden, because choice() has to
    // find the same app from it.
    EXPECT_EQ(hidden.value, "p1/a1");
}

TEST(MappingChoices, SearchLooksAtTheUnmaskedNamesIgnoringCase) {
    ScopedICULocale locale("en_US");
    auto mask = makeMask();
    const RevenueCatDirectory directory = directoryOf({
        {RCProject{"p1", std::string("Fitness Co")}, {rcApp("a1", std::string("Runner"), std::string("com.run"))}},
        {RCProject{"p2", std::string("Games")}, {rcApp("a2", std::string("Chess"), std::string("org.CHESS.app"))}},
    });
    // Taken without a mask and before hiding is switched on, so the candidate order comes from the
    // real names.
    const auto candidates = MappingChoices::candidates(&directory);
    // Hiding is on for all the searches below, so a query such as "runner" must match the real
    // name although the row shows a placeholder.
    mask->setEnabled(true);
    struct Case {
        std::string search;
        std::vector<std::string> values;
    };
    // Chess comes before Runner although the directory lists Runner's project first and "Fitness
    // Co" sorts before "Games", so the order goes by app name. The fixed rows stay whatever the
    // search, even for "zzz". Blanks around the query are dropped, but one inside it counts: "run
    // ner" does not find "Runner".
    const std::vector<Case> cases{
        {"", {"auto", "p2/a2", "p1/a1", "none"}},
        {" \t ", {"auto", "p2/a2", "p1/a1", "none"}},
        {"  runner\t", {"auto", "p1/a1", "none"}},  // app name
        {"FITNESS", {"auto", "p1/a1", "none"}},     // project name
        {"chess.APP", {"auto", "p2/a2", "none"}},   // bundle id
        {"zzz", {"auto", "none"}},
        {"run ner", {"auto", "none"}},  // the whole query, not its words
    };
    for (const Case& c : cases) {
        EXPECT_EQ(values(MappingChoices::rows(candidates, c.search, *mask)), c.values) << c.search;
    }
}

TEST(MappingChoices, SelectionAndWhatItSaves) {
    EXPECT_EQ(MappingChoices::selection(RevenueCatChoice::automatic()), "auto");
    EXPECT_EQ(MappingChoices::selection(RevenueCatChoice::none()), "none");
    EXPECT_EQ(MappingChoices::selection(RevenueCatChoice::explicitApp("p", "a")), "p/a");
    EXPECT_EQ(MappingChoices::choice("auto"), RevenueCatChoice::automatic());
    EXPECT_EQ(MappingChoices::choice("none"), RevenueCatChoice::none());
    EXPECT_EQ(MappingChoices::choice("p/a"), RevenueCatChoice::explicitApp("p", "a"));
    // Goes through the stored form, which must be text that choice() reads back as the same
    // project and app.
    EXPECT_EQ(MappingChoices::choice(RevenueCatChoice::explicitApp("p", "a").stored().value()),
              RevenueCatChoice::explicitApp("p", "a"));
}

}  // namespace
}  // namespace zentor::test
