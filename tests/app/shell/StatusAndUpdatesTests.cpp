/*
 * Checks the status line with its refresh button, the update check and the switch that hides
 * names, each first by its rules and then, where there is one, by the object that applies them.
 * The rules are static functions that take the time or the stored values as arguments, so tables
 * of cases cover their limits without waiting. The update controller runs over in-memory defaults
 * and a scripted transport: an answer is queued, a check is started, and the event loop runs until
 * the finished signal has been logged.
 */
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/shell/UpdateController.h"
#include "Zentor/shell/UpdatedStatus.h"
#include "Zentor/support/HideNamesToolbar.h"
#include "app/shell/ShellFixture.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <chrono>

namespace zentor::test {
namespace {

using namespace std::chrono_literals;

TEST(UpdatedStatusTest, StatusTextAndColourFollowTheFirstRuleThatApplies) {
    // A fixed moment, 20000 days after the epoch, keeps the ages in the table independent of the
    // real clock.
    const TimePoint now = TimePoint{} + std::chrono::hours(24 * 20000);
    struct Case {
        const char* name;
        UpdatedStatusState state;
        std::string text;
        bool stale;
    };
    // The rows are ordered by precedence. The first is busy, has a note and is 25 hours old, yet
    // shows only the busy text and is not stale; the second shows that a note also beats age.
    // Staleness begins strictly after a day: 86400 seconds is still fresh, 86401 is not.
    const std::vector<Case> cases{
        {"busy wins", {true, "Loading keywords", now - 25h, std::nullopt, "Refreshed"}, "Updating…", false},
        {"note",
         {false, std::nullopt, now - 25h, std::nullopt, "Refreshed · no changes"},
         "Refreshed · no changes",
         false},
        {"nothing", {}, "", false},
        {"just now", {false, std::nullopt, now - 30s, std::nullopt, std::nullopt}, "Updated just now", false},
        {"a day exactly", {false, std::nullopt, now - 86400s, std::nullopt, std::nullopt}, "", false},
        {"older than a day", {false, std::nullopt, now - 86401s, std::nullopt, std::nullopt}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text in the table means that the text is not checked for that row, only whether
        // it is stale.
        if (!c.text.empty()) {
            EXPECT_EQ(UpdatedStatusText::status(c.state, now), c.text);
        }
        EXPECT_EQ(UpdatedStatusText::isStale(c.state, now), c.stale);
    }
}

TEST(UpdatedStatusTest, HelpTextNamesProgressOrDateAndDays) {
    // The date formatter is replaced by one that ignores its argument, so the expected text
    // depends on neither locale nor time zone.
    const auto date = [](TimePoint) { return std::string("16 Dec 2026, 09:00"); };
    UpdatedStatusState state;
    EXPECT_EQ(UpdatedStatusText::help(state, date), "");
    state.busy = true;
    EXPECT_EQ(UpdatedStatusText::help(state, date), "Updating");
    state.progressText = "Loading reports";
    EXPECT_EQ(UpdatedStatusText::help(state, date), "Loading reports");
    // The progress text is still set here, which shows that it is ignored once the state is no
    // longer busy.
    state.busy = false;
    state.updated = TimePoint{};
    EXPECT_EQ(UpdatedStatusText::help(state, date), "Updated 16 Dec 2026, 09:00");
    // Day 20434 after the epoch is 2025-12-12 and day 20440 is six days later, 2025-12-18; the
    // text names both ends.
    state.range = DayRange(TimePoint{} + std::chrono::hours(24 * 20434), TimePoint{} + std::chrono::hours(24 * 20440));
    EXPECT_EQ(UpdatedStatusText::help(state, date), "Updated 16 Dec 2026, 09:00\nData: 2025-12-12 to 2025-12-18");
}

TEST(UpdatedStatusTest, BusyLineDisablesItsButtonWhichRunsTheRefresh) {
    int refreshes = 0;
    UpdatedStatus status([&] { ++refreshes; });
    EXPECT_EQ(status.refreshButton()->toolTip(), QStringLiteral("Refresh (Ctrl+R)"));
    EXPECT_EQ(status.refreshButton()->property(Symbols::property).toString(), QStringLiteral("arrow.clockwise"));
    status.refreshButton()->click();
    EXPECT_EQ(refreshes, 1);
    // Only the busy flag is set, so the label falls back to its general wording and the button is
    // disabled, which keeps a second refresh from being clicked.
    status.setState({true, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_FALSE(status.refreshButton()->isEnabled());
    EXPECT_EQ(status.statusLabel()->text(), QStringLiteral("Updating…"));
}

TEST(UpdatedStatusTest, HelpDateUsesTheAbbreviatedDateStyleOfTheLocale) {
    // Noon UTC falls on the same day in every zone from UTC-11 to UTC+11.
    const TimePoint noon = std::chrono::sys_days{std::chrono::year{2026} / 6 / 15} + std::chrono::hours(12);
    struct Case {
        const char* locale;
        std::string datePart;
    };
    const std::vector<Case> cases{{"en_US", "Jun 15, 2026"}, {"de_DE", "15.06.2026"}, {"fr_FR", "15 juin 2026"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const std::string text = UpdatedStatusText::localDateText(noon, c.locale);
        // Only the start of the text is compared, because the time after it depends on the zone of
        // the machine.
        EXPECT_EQ(text.substr(0, c.datePart.size()), c.datePart) << text;
        EXPECT_NE(text.find(':'), std::string::npos) << "the time follows: " << text;
    }

    // Without a name, the user's locale.
    const icu::Locale before = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    // The default locale belongs to the whole process, so it is put back as soon as the text has
    // been made, before the check and before other tests can see it.
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    const std::string text = UpdatedStatusText::localDateText(noon);
    icu::Locale::setDefault(before, status);
    // Twelve is the length of the expected date, so the time that follows is cut off.
    EXPECT_EQ(text.substr(0, 12), "Jun 15, 2026") << text;
}

// What a tooltip shows: Qt renders a text that looks like markup as rich text.
QString shownToolTip(const QWidget& widget) {
    const QString tip = widget.toolTip();
    // This takes the same decision as Qt does for a tooltip. Text that was escaped comes back as
    // written, whereas a raw "<img src=x>" would be parsed as a tag and its characters lost.
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

TEST(UpdatedStatusTest, HelpTextIsShownAsWrittenEvenWhenItLooksLikeMarkup) {
    UpdatedStatus status([] {}, [] { return TimePoint{} + std::chrono::hours(24 * 20000); });
    // The tooltip is read from the label's parent widget, not from the label.
    const QWidget& part = *status.statusLabel()->parentWidget();
    EXPECT_EQ(shownToolTip(part).toStdString(), "") << "no help without data";
    struct Case {
        const char* name;
        UpdatedStatusState state;
    };
    const std::vector<Case> cases{
        {"progress naming a keyword",
         {true, "Checking <b>Acme</b> & <i>friends</i>", std::nullopt, std::nullopt, std::nullopt}},
        {"progress that is a tag", {true, "<img src=x>", std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        status.setState(c.state);
        EXPECT_EQ(shownToolTip(part).toStdString(), *c.state.progressText);
    }

    // The date and the days of the data still stand on two lines.
    const TimePoint updated = TimePoint{} + std::chrono::hours(24 * 20000);
    status.setState({false, std::nullopt, updated, DayRange(updated, updated), std::nullopt});
    // The split accepts a newline as well as U+2028, the character Qt's text documents use for a
    // line break within a paragraph, so the check holds for plain and rich text alike.
    const QStringList lines = shownToolTip(part).split(QRegularExpression(QStringLiteral("[\\n\\x{2028}]")));
    ASSERT_EQ(lines.size(), 2) << shownToolTip(part).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Updated "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Data: "))) << lines[1].toStdString();
}

TEST(UpdateCheckTest, VersionsCompareByNumberThenBuild) {
    struct Case {
        std::string a, b;
        int order;
    };
    // Parts are compared as numbers, so 1.10 is above 1.9 and 2 is below 10. A missing part counts
    // as zero, which makes 1.2 equal to 1.2.0, and a letter suffix still orders 1.0b after 1.0a.
    const std::vector<Case> cases{
        {"1.10", "1.9", 1}, {"1.2", "1.2.0", 0}, {"0.9.9", "1.0", -1}, {"2", "10", -1}, {"1.0b", "1.0a", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        const int order = UpdateCheck::compareVersions(c.a, c.b);
        // Only the sign of the result matters, so it is reduced to -1, 0 or 1 before comparing.
        EXPECT_EQ((order > 0) - (order < 0), c.order);
    }
    const BundleInfo bundle{"app.vantiro.Vantiro", "Vantiro", "1.2.0", "40"};
    using Kind = UpdateCheckResult::Kind;
    // The build decides only between equal versions: 1.2.0 with build 41 beats build 40, but 1.1.9
    // with build 99 is still older. A skipped version is held back even though it is newer.
    EXPECT_EQ(UpdateCheck::judge({"1.2.0", "40", "https://x"}, bundle, std::nullopt), Kind::upToDate);
    EXPECT_EQ(UpdateCheck::judge({"1.2.0", "41", "https://x"}, bundle, std::nullopt), Kind::available);
    EXPECT_EQ(UpdateCheck::judge({"1.3", "1", "https://x"}, bundle, std::nullopt), Kind::available);
    EXPECT_EQ(UpdateCheck::judge({"1.3", "1", "https://x"}, bundle, std::string("1.3")), Kind::skipped);
    EXPECT_EQ(UpdateCheck::judge({"1.1.9", "99", "https://x"}, bundle, std::nullopt), Kind::upToDate);
    EXPECT_FALSE(UpdateFeed::parse(toBytes(R"({"version": "2.0", "url": "http://plain.example"})")))
        << "a release page must be https";
}

TEST(UpdateCheckTest, CheckNeedsAnHttpsFeedAndReportsWhatItFound) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    auto transport = std::make_shared<ScriptedTransport>();
    UpdateController updates(defaults, transport, BundleInfo{"app.vantiro.Vantiro", "Vantiro", "1.0", "1"});
    // The feed address is looked up at each call, not kept from construction: the answer changes
    // from no address, to plain http, to https on the same controller.
    EXPECT_FALSE(updates.canCheckForUpdates());
    defaults->set(UpdateCheck::feedKey, "http://updates.example/feed.json");
    EXPECT_FALSE(updates.canCheckForUpdates());
    defaults->set(UpdateCheck::feedKey, "https://updates.example/feed.json");
    ASSERT_TRUE(updates.canCheckForUpdates());

    transport->respondJSON(200, R"({"version": "1.1", "build": "7", "url": "https://vantiro.example/releases/1.1"})");
    SignalLog finished(&updates, &UpdateController::checkFinished);
    updates.checkForUpdates();
    // The answer arrives through the event loop, so right after the call the check is still under
    // way and another is refused.
    EXPECT_FALSE(updates.canCheckForUpdates()) << "one check at a time";
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    EXPECT_TRUE(updates.canCheckForUpdates());
    // The log is indexed by emission and then by argument, so this is the result carried by the
    // first signal.
    const auto result = finished.at(0).at(0).value<UpdateCheckResult>();
    EXPECT_EQ(result.kind, UpdateCheckResult::Kind::available);
    ASSERT_EQ(transport->requests().size(), 1u);
    EXPECT_EQ(transport->requests()[0].url, "https://updates.example/feed.json");

    // The same feed answer that was available a moment ago must now be reported as skipped.
    updates.skipVersion("1.1");
    transport->respondJSON(200, R"({"version": "1.1", "build": "7", "url": "https://vantiro.example/releases/1.1"})");
    updates.checkForUpdates();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 2; }));
    EXPECT_EQ(finished.at(1).at(0).value<UpdateCheckResult>().kind, UpdateCheckResult::Kind::skipped);
}

TEST(UpdateCheckTest, AutomaticCheckIsDueAtMostDaily) {
    struct Case {
        const char* name;
        std::optional<double> last;
        double now;
        bool due;
    };
    // A check is due once the difference reaches 86400 seconds, so 86399 is too early. A last time
    // that lies in the future is due as well; otherwise a clock set back could hold off checks for
    // as long as the gap lasts.
    for (const Case& c : std::vector<Case>{
             {"never checked", std::nullopt, 1000, true},
             {"an hour ago", 1000, 1000 + 3600, false},
             {"just under a day", 1000, 1000 + 86399, false},
             {"exactly a day", 1000, 1000 + 86400, true},
             {"clock set back", 1000, 500, true},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateCheck::automaticCheckDue(c.last, c.now), c.due);
    }
}

TEST(UpdateCheckTest, DailyCheckRecordsItsTimeAndIsMarkedAsAutomatic) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    auto transport = std::make_shared<ScriptedTransport>();
    defaults->set(UpdateCheck::feedKey, "https://updates.example/feed.json");
    ManualClock clock(std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000)));
    UpdateController updates(defaults, transport, BundleInfo{"app.vantiro.Vantiro", "Vantiro", "1.0", "1"});
    SignalLog finished(&updates, &UpdateController::checkFinished);

    transport->respondJSON(200, R"({"version": "1.0", "build": "1", "url": "https://vantiro.example/releases/1.0"})");
    // No earlier check is recorded, so starting the automatic checks runs one straight away; its
    // answer has to be scripted beforehand.
    updates.startAutomaticChecks(clock.clock());
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    EXPECT_FALSE(finished.at(0).at(0).value<UpdateCheckResult>().userInitiated);
    // The time is stored in seconds since the epoch and comes from the manual clock passed in
    // above.
    EXPECT_EQ(defaults->value(UpdateCheck::lastAutomaticCheckKey), nlohmann::json(1'800'000'000.0));

    // Within the day nothing more is asked; a day later the next check starts.
    clock.advance(std::chrono::hours(23));
    // After 23 hours 82800 seconds have passed, too few. The further hour brings it to exactly
    // 86400, where the check is due and the call returns true.
    EXPECT_FALSE(updates.checkIfDue());
    clock.advance(std::chrono::hours(1));
    transport->respondJSON(200, R"({"version": "1.0", "build": "1", "url": "https://vantiro.example/releases/1.0"})");
    EXPECT_TRUE(updates.checkIfDue());
    ASSERT_TRUE(waitFor([&] { return finished.count() == 2; }));
    // Two requests in all prove that the attempt after 23 hours sent nothing.
    EXPECT_EQ(transport->requests().size(), 2u);
}

TEST(HideNamesToolbarTest, BadgeAndSymbolFollowTheSwitchWhichTheButtonFlips) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    NameMask mask(defaults, LaunchOptions{});
    HideNamesToolbar toolbar(&mask);
    // A child widget counts as visible only when its parents are shown, so without this the badge
    // would seem hidden in either state.
    toolbar.show();
    EXPECT_FALSE(toolbar.badge()->isVisible());
    EXPECT_EQ(toolbar.button()->property(Symbols::property).toString(), QStringLiteral("eye"));
    EXPECT_EQ(toolbar.button()->toolTip(), QStringLiteral("Hide Names for Screenshots"));

    toolbar.button()->click();
    EXPECT_TRUE(mask.enabled());
    EXPECT_TRUE(toolbar.badge()->isVisible());
    EXPECT_EQ(toolbar.button()->property(Symbols::property).toString(), QStringLiteral("eye.slash"));
    // The click also writes the switch to the defaults, so the stored value follows the mask.
    EXPECT_EQ(defaults->value(NameMask::enabledKey), nlohmann::json(true));

    // This time the change comes from the mask and not from the button, and the toolbar has to
    // follow it as well.
    mask.setEnabled(false);
    EXPECT_FALSE(toolbar.badge()->isVisible());
    EXPECT_EQ(toolbar.button()->property(Symbols::property).toString(), QStringLiteral("eye"));
}

}  // namespace
}  // namespace zentor::test
