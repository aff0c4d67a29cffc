/*
 * Checks the functions that decide what the RevenueCat settings tab shows and says, calling them
 * directly on hand-built values with no widget or model. The first tests pass State values and
 * read back which sections, buttons and counts follow from them. The next ones compare key texts
 * with the prefixes in RevenueCatConfig. The last two pass a RevenueCatDirectory and a mask, first
 * with the mask off and then on, so the same data is seen with real names and with hidden ones.
 */
#include "Zentor/revenuecat/PromotedApp.h"
#include "Zentor/revenuecat/RevenueCatTabContent.h"
#include "ZentorCore/revenuecat/RevenueCatChoice.h"
#include "ZentorCore/revenuecat/RevenueCatConfig.h"
#include "app/revenuecat/RevenueCatFixtures.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

using namespace RevenueCatTab;

// Each row fixes five answers for one state. A locked keychain outranks signedIn: the locked state
// is also signed in, yet it reports keychainLocked and hides the apps. A saved key alone still
// counts as signIn, although it already shows the apps.
TEST(RevenueCatTabContent, SectionsFollowTheConnection) {
    struct Case {
        const char* name;
        State state;
        Connection connection;
        bool yourApps;
        bool savedKey;
        bool expanded;
        bool reloads;
    };
    State locked{.keychainLocked = true, .signedIn = true, .keysSaved = true, .signInOffered = true};
    State signedIn{.signedIn = true, .signInOffered = true};
    State keyOnly{.keysSaved = true, .signInOffered = true};
    // This state and noClientId differ in signInOffered alone, and that flips keysExpandedOnAppear
    // from false to true: without a sign-in to offer, the key section opens by itself.
    State nothing{.signInOffered = true};
    State noClientId{};
    // Compared with signedIn, this adds a project count. A directory that is already built turns
    // reloadsOnAppear from true to false.
    State built{.signedIn = true, .projectCount = 2, .signInOffered = true};
    const std::vector<Case> cases{
        {"locked", locked, Connection::keychainLocked, false, true, true, true},
        {"signed in", signedIn, Connection::signedIn, true, false, false, true},
        {"key only", keyOnly, Connection::signIn, true, true, true, true},
        {"nothing", nothing, Connection::signIn, false, false, false, false},
        {"no client id", noClientId, Connection::signIn, false, false, true, false},
        {"directory built", built, Connection::signedIn, true, false, false, false},
    };
    for (const Case& c : cases) {
        // The row's name is streamed into each expectation, since the loop would otherwise report
        // the same line for every failing case.
        EXPECT_EQ(connection(c.state), c.connection) << c.name;
        EXPECT_EQ(showsYourApps(c.state), c.yourApps) << c.name;
        EXPECT_EQ(showsSavedKey(c.state), c.savedKey) << c.name;
        EXPECT_EQ(keysExpandedOnAppear(c.state), c.expanded) << c.name;
        EXPECT_EQ(reloadsOnAppear(c.state), c.reloads) << c.name;
    }
}

TEST(RevenueCatTabContent, SignInSectionAndRows) {
    const State noClientId{.hasConnectError = true};
    EXPECT_FALSE(signInEnabled(noClientId));
    EXPECT_TRUE(showsPartnerNote(noClientId));
    // Without a client id the key card shows the error, not the sign-in section.
    EXPECT_FALSE(showsErrorInSignIn(noClientId));

    const State signingIn{.signingIn = true, .hasConnectError = true, .signInOffered = true};
    EXPECT_FALSE(signInEnabled(signingIn));
    EXPECT_FALSE(showsPartnerNote(signingIn));
    EXPECT_TRUE(showsErrorInSignIn(signingIn));
    // An expired sign-in leaves the button enabled, so the user can sign in again.
    EXPECT_TRUE(signInEnabled(State{.signInExpired = true, .signInOffered = true}));

    // A missing count gives no text at all, even when signed in, while a count of 0 does give
    // text. Only 1 takes the singular.
    EXPECT_EQ(projectCountText(State{.signedIn = true}), std::nullopt);
    EXPECT_EQ(projectCountText(State{.projectCount = 0}), "\u2013 0 projects");
    EXPECT_EQ(projectCountText(State{.projectCount = 1}), "\u2013 1 project");
    EXPECT_EQ(projectCountText(State{.projectCount = 3}), "\u2013 3 projects");

    EXPECT_FALSE(refreshEnabled(State{.checking = true}));
    EXPECT_TRUE(refreshEnabled(State{}));
    // With a sign-in present, the saved key's row offers no refresh of its own; with the key alone
    // it does.
    EXPECT_FALSE(savedKeyOffersRefresh(State{.signedIn = true, .keysSaved = true}));
    EXPECT_TRUE(savedKeyOffersRefresh(State{.keysSaved = true}));
}

TEST(RevenueCatTabContent, KeyButtonsNeedMoreThanSpacesAndTabs) {
    struct Case {
        std::string text;
        bool checking;
        bool enabled;
    };
    // Only spaces and tabs are treated as blank: "  \t " disables the button, but "\n" and "\r\n"
    // enable it. A running check disables it whatever the text, as the "sk_abc" row shows.
    const std::vector<Case> cases{
        {"", false, false},        {"  \t ", false, false}, {"\n", false, true},
        {" sk_abc ", false, true}, {"sk_abc", true, false}, {"\r\n", false, true},
    };
    for (const Case& c : cases) EXPECT_EQ(keyButtonEnabled(c.text, c.checking), c.enabled) << c.text;
}

TEST(RevenueCatTabContent, KeyStepsAndPlaceholdersNameTheKeyPrefixes) {
    const std::vector<std::string> steps = keySteps();
    // Stops the test on a wrong size, because steps[8] is read below.
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[0], "1. Open RevenueCat and sign in.");
    EXPECT_EQ(steps[2].substr(0, 10), "3. Name it");
    EXPECT_NE(steps[5].find(std::string("(it starts with ") + RevenueCatConfig::developerKeyPrefix + ")"),
              std::string::npos);
    EXPECT_EQ(steps[8], "Help: RevenueCat API keys");
    EXPECT_EQ(keyPlaceholder(), std::string("Paste the key here (") + RevenueCatConfig::developerKeyPrefix + "\u2026)");
    // The overload without arguments must match the one given the configured prefixes, developer
    // key first. The wording itself is checked in the next test with fixed prefixes.
    EXPECT_EQ(extraKeyPlaceholder(),
              extraKeyPlaceholder(RevenueCatConfig::developerKeyPrefix, RevenueCatConfig::projectKeyPrefix));
}

TEST(RevenueCatTabContent, ExtraKeyPlaceholderNamesAPrefixOnce) {
    // Equal prefixes are named once, so the text does not read "sk_ or sk_".
    EXPECT_EQ(extraKeyPlaceholder("sk_", "sk_"), "Paste another key (sk_)");
    EXPECT_EQ(extraKeyPlaceholder("sk_", "pk_"), "Paste another key (sk_ or pk_)");
}

TEST(RevenueCatTabContent, FailuresAreTitledByNameOrIdAndMaskedWhileHidden) {
    auto mask = makeMask();
    RevenueCatDirectory directory;
    // The first failure has a project name, which its message repeats. The second has neither name
    // nor message, so its title falls back to the id proj2.
    directory.failures = {{"proj1", std::string("Secret Project"), "Secret Project refused the key.", "HTTP 403"},
                          {"proj2", std::nullopt, "", ""}};
    EXPECT_EQ(failureEntries(directory, *mask),
              (std::vector<FailureEntry>{{"Secret Project", "Secret Project refused the key.", "HTTP 403"},
                                         {"proj2", "", ""}}));
    // The directory stays as it was, so the masking has to happen while the entries are built from
    // it.
    mask->setEnabled(true);
    const auto hidden = failureEntries(directory, *mask);
    ASSERT_EQ(hidden.size(), 2u);
    // The expected title comes from the mask itself, which keeps the test independent of how a
    // hidden name looks.
    EXPECT_EQ(hidden[0].title, mask->project("proj1", "Secret Project"));
    // Hiding the title alone would not be enough: the message contains the project name too and
    // must lose it.
    EXPECT_EQ(hidden[0].message.find("Secret"), std::string::npos);
    EXPECT_EQ(hidden[0].details, "HTTP 403");
    EXPECT_EQ(hidden[1].title, mask->project("proj2", ""));
    EXPECT_EQ(hidden[1].message, "");
}

TEST(RevenueCatTabContent, MappingLineByMatch) {
    auto mask = makeMask();
    // One app has com.fit.pro, so that id settles the match. Three share com.twin, a2 and a3 in p2
    // and a4 in p3, so that id does not.
    const RevenueCatDirectory directory = directoryOf({
        {RCProject{"p1", std::string("Fitness")}, {rcApp("a1", std::string("FitPro"), std::string("com.fit.pro"))}},
        {RCProject{"p2", std::nullopt},
         {rcApp("a2", std::nullopt, std::string("com.twin")),
          rcApp("a3", std::string("Twin"), std::string("com.twin"))}},
        {RCProject{"p3", std::string("Other")}, {rcApp("a4", std::string("Twin"), std::string("com.twin"))}},
    });
    const PromotedApp fit{"1", "FitPro", {}, std::string("com.fit.pro")};
    // The name "App 2" equals none of the three candidates' names (one has none, two are "Twin"),
    // which leaves the automatic match undecided.
    const PromotedApp twin{"2", "App 2", {}, std::string("com.twin")};
    const PromotedApp unknown{"3", "Unknown", {}, std::string("com.nowhere")};
    using Tone = MappingLine::Tone;

    // A null directory means there is nothing to match against yet, so the line says it is
    // checking instead of reporting the app as absent.
    EXPECT_EQ(mappingLine(nullptr, fit, RevenueCatChoice::automatic(), *mask),
              (MappingLine{"Checking\u2026", Tone::secondary, ""}));
    EXPECT_EQ(
        mappingLine(&directory, fit, RevenueCatChoice::automatic(), *mask),
        (MappingLine{"Mapped to FitPro in Fitness", Tone::good, "the only App Store app with bundle id com.fit.pro"}));
    // An app and a project without names are named by their ids.
    EXPECT_EQ(mappingLine(&directory, twin, RevenueCatChoice::explicitApp("p2", "a2"), *mask),
              (MappingLine{"Mapped to a2 in p2", Tone::good, "chosen in Settings"}));
    // The same app as above, now without an explicit choice. The 3 in the tooltip counts a2, a3
    // and a4 across both projects.
    EXPECT_EQ(mappingLine(&directory, twin, RevenueCatChoice::automatic(), *mask),
              (MappingLine{"Choose a project", Tone::warn,
                           "3 RevenueCat apps share this app's bundle id and the names do not settle which one it is. "
                           "Click Edit mapping."}));
    // The automatic choice would map this app, as shown above; none() overrides that match.
    EXPECT_EQ(mappingLine(&directory, fit, RevenueCatChoice::none(), *mask),
              (MappingLine{"Not using RevenueCat for this app", Tone::secondary, ""}));
    EXPECT_EQ(mappingLine(&directory, unknown, RevenueCatChoice::automatic(), *mask),
              (MappingLine{"Not in RevenueCat", Tone::secondary, ""}));

    mask->setEnabled(true);
    const MappingLine hidden = mappingLine(&directory, fit, RevenueCatChoice::automatic(), *mask);
    EXPECT_EQ(hidden.text, "Mapped to " + mask->rcApp("a1", "FitPro") + " in " + mask->project("p1", "Fitness"));
    // The tooltip names the bundle id when the mask is off, so it has to be masked along with the
    // line's text.
    EXPECT_EQ(hidden.toolTip.find("com.fit.pro"), std::string::npos);
}

}  // namespace
}  // namespace zentor::test
