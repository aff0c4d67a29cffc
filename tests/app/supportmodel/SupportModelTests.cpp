/*
 * Tests the support model's crash scan, the bookkeeping it keeps in the defaults, and its feedback
 * and mail paths, with a scripted sender in place of a server. The fixture plays one installation:
 * defaults, reports folder and sender outlive the models, and each scan gets a new model. Report
 * files with chosen modification times go in, the sender records what comes out, and the handled
 * and attempts keys carry the outcome to the next run. Tests that expect a crash report to be sent
 * store a starting mark first, as a scan without one only stores it. Sends and name lookups run on
 * pool threads, so their records are kept under mutexes.
 */
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include "Zentor/support/model/SupportModel.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/support/MachineNames.h"
#include "ZentorCore/support/SupportConfig.h"
#include "ZentorCore/support/SupportSending.h"
#include "app/helpers/AppFakes.h"
#include "app/helpers/QtWait.h"
#include "app/helpers/TestPool.h"
#include "helpers/AlternateSignalStack.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace zentor {
namespace {

using namespace std::chrono;

// Answers crash reports and feedback from a script, one result per call (then `sent`), and
// records what it was asked to send.
class ScriptedSupportSender : public SupportSending {
public:
    struct CrashCall {
        std::string report;
        std::optional<std::string> reportId;
        std::optional<TimePoint> crashedAt;
        SupportEnvelope envelope;
        bool onAlternateSignalStack = false;  // of the worker thread that sent it
    };

    // Replaces whatever is left of an earlier script, so a test that runs several scans can set
    // the answer for each one.
    void script(std::vector<SupportSendResult> results) {
        std::lock_guard lock(mutex_);
        script_.assign(results.begin(), results.end());
    }
    // Returns a copy made under the lock, so the caller can go through it without holding the
    // mutex.
    std::vector<CrashCall> crashes() const {
        std::lock_guard lock(mutex_);
        return crashes_;
    }
    // Takes no lock itself, because crashes() does and the mutex is not recursive. A call without
    // an id shows as an empty string, so positions still match the calls.
    std::vector<std::string> crashIds() const {
        std::vector<std::string> ids;
        for (const auto& call : crashes()) ids.push_back(call.reportId.value_or(""));
        return ids;
    }

    // Feedback draws on the same script as crash reports, and its arguments are not recorded.
    SupportSendResult sendFeedback(const std::string&, const std::string&, const SupportEnvelope&,
                                   std::stop_token) const override {
        return next();
    }
    SupportSendResult sendCrash(const std::string& report, const std::optional<std::string>& reportId,
                                std::optional<TimePoint> crashedAt, const SupportEnvelope& envelope,
                                std::stop_token) const override {
        {
            // The inner block releases the mutex before next() locks it again; holding it across
            // that call would deadlock. The signal stack is checked here because it belongs to the
            // calling thread, which is the worker.
            std::lock_guard lock(mutex_);
            crashes_.push_back({report, reportId, crashedAt, envelope, test::hasAlternateSignalStack()});
        }
        return next();
    }

private:
    // With one scripted failure and two reports, the first send fails and the second succeeds,
    // since an empty script answers with success.
    SupportSendResult next() const {
        std::lock_guard lock(mutex_);
        if (script_.empty()) return SupportSendResult::sent("srv-1");
        SupportSendResult result = script_.front();
        script_.pop_front();
        return result;
    }

    // The members are mutable because the interface declares its send methods const.
    mutable std::mutex mutex_;
    mutable std::deque<SupportSendResult> script_;
    mutable std::vector<CrashCall> crashes_;
};

// A fixed moment, from which the tests count the ages of reports, so results do not depend on the
// real clock.
const TimePoint supportNow = sys_days(year(2026) / 6 / 15) + hours(12);

// The form in which the model stores its times. The tests use whole seconds, which a double holds
// exactly, so comparing for equality works.
double supportSeconds(TimePoint time) { return duration<double>(time.time_since_epoch()).count(); }

// One installation across runs: the defaults, the reports folder and the sender stay; each run
// is a fresh model, as each launch is.
class SupportModelRuns : public ::testing::Test {
protected:
    SupportModelRuns() { std::filesystem::create_directories(folder); }

    // `pause`: the wait before the scan; by default recorded and not waited.
    std::unique_ptr<SupportModel> makeModel(std::optional<Sleeper> pause = std::nullopt) {
        SupportModelDependencies deps;
        deps.client = sender;
        deps.defaults = defaults;
        deps.clock = clock.clock();
        deps.sleeper = pause.value_or(sleeper.sleeper());
        deps.bundle = BundleInfo{"app.vantiro.Vantiro", "Vantiro", "1.2", "34"};
        deps.reportsFolder = folder;
        deps.homePath = "/home/jane";
        // The names are passed as functions, not values, so that a test can see whether, how often
        // and on which thread each is looked up. Each model gets its own MachineNames, so nothing
        // looked up is carried over to the next model.
        deps.names = std::make_shared<MachineNames>(
            [this] {
                noteLookup(userLookups);
                return std::string("jane");
            },
            [this] {
                noteLookup(systemLookups);
                return std::string("Debian GNU/Linux 12");
            });
        deps.openURL = [this](const QUrl& url) {
            opened.push_back(url);
            return mailApplication;
        };
        // The model only borrows the pool, so the fixture has to outlive the models that the tests
        // create.
        deps.pool = &pool;
        return std::make_unique<SupportModel>(std::move(deps));
    }

    // One launch: a new model starts its scan, which runs to its end.
    void runScan() {
        auto model = makeModel();
        bool finished = false;
        // Connected before the scan starts, so the signal cannot be missed.
        QObject::connect(model.get(), &SupportModel::crashScanFinished, [&] { finished = true; });
        model->scanCrashReports();
        ASSERT_TRUE(test::waitFor([&] { return finished; }));
    }

    // The header names the home folder and the user, which gives the scrubber something to remove
    // in each report.
    void writeReport(const std::string& name, TimePoint modified, const std::string& body = "Backtrace:\n") {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary)
            << "Process: Vantiro [42]\nIdentifier: app.vantiro.Vantiro\nPath: /home/jane/bin/vantiro\n"
            << body;
        // Splits the time into whole seconds and the remaining nanoseconds: 1.5 seconds become 1
        // and 500000000. The stream above is a temporary that closes at the end of its statement,
        // so no later write can replace the modification time set here.
        const auto since = duration_cast<nanoseconds>(modified.time_since_epoch()).count();
        const timespec times[2] = {{static_cast<time_t>(since / 1000000000), since % 1000000000},
                                   {static_cast<time_t>(since / 1000000000), since % 1000000000}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    // The scan counts reports from `since` on; this is not the first run.
    void startedScanningAt(TimePoint since) { defaults->set(SupportModel::scanSinceKey, supportSeconds(since)); }

    // A key not yet written reads as an empty list, so tests can ask for the handled names before
    // anything has been recorded.
    std::vector<std::string> handled() const {
        return defaults->value(SupportModel::handledKey)
            .value_or(nlohmann::json::array())
            .get<std::vector<std::string>>();
    }
    // A missing key gives JSON null, which is not equal to an empty object. A test that expects an
    // empty object therefore also proves that the model wrote the key.
    nlohmann::json attempts() const { return defaults->value(SupportModel::attemptsKey).value_or(nlohmann::json()); }

    // Where each lookup of a name ran.
    void noteLookup(std::vector<QThread*>& lookups) {
        std::lock_guard lock(lookupMutex);
        lookups.push_back(QThread::currentThread());
    }
    // Takes one of the two members by reference and copies it only once the lock is held.
    std::vector<QThread*> lookupsOf(const std::vector<QThread*>& lookups) {
        std::lock_guard lock(lookupMutex);
        return lookups;
    }

    // Has to be declared before the folder, whose initializer uses it.
    TempDir dir;
    std::filesystem::path folder = dir / "DiagnosticReports";
    std::shared_ptr<test::CountingDefaults> defaults = std::make_shared<test::CountingDefaults>();
    std::shared_ptr<ScriptedSupportSender> sender = std::make_shared<ScriptedSupportSender>();
    ManualClock clock{supportNow};
    RecordingSleeper sleeper;
    test::TestPool pool;
    std::vector<QUrl> opened;
    // Whether a mail application takes the links opened.
    bool mailApplication = true;
    std::mutex lookupMutex;
    std::vector<QThread*> userLookups;
    std::vector<QThread*> systemLookups;
};

TEST_F(SupportModelRuns, TheFirstRunOnlyNotesWhenReportsStartToCount) {
    writeReport("old.crash", supportNow - minutes(5));
    runScan();
    EXPECT_EQ(defaults->value(SupportModel::scanSinceKey), nlohmann::json(supportSeconds(supportNow)));
    EXPECT_TRUE(sender->crashes().empty());
    EXPECT_TRUE(sleeper.waits().empty()) << "nothing waited for, read or sent";
    // Counting writes is stricter than reading the value, as it would also catch an empty list
    // being stored.
    EXPECT_EQ(defaults->writes(SupportModel::handledKey), 0);
    EXPECT_EQ(defaults->writes(SupportModel::attemptsKey), 0);
}

TEST_F(SupportModelRuns, TurnedOffItReadsAndSendsNothingEvenWhenCalledTwice) {
    startedScanningAt(supportNow - hours(48));
    defaults->set(SupportModel::sendCrashReportsKey, false);
    writeReport("a.crash", supportNow - hours(1));
    auto model = makeModel();
    model->scanCrashReports();
    // The scan counts as started even though sending is off. That is why the second call does
    // nothing on the same model, although the setting has been turned on by then.
    EXPECT_TRUE(model->crashScanStarted());
    defaults->set(SupportModel::sendCrashReportsKey, true);
    model->scanCrashReports();
    // No finishing signal is awaited here. Draining the pool and then the event loop gives an
    // unwanted send the time to show up.
    pool.waitForDone();
    test::runEventsFor(20);
    EXPECT_TRUE(sender->crashes().empty());
    EXPECT_TRUE(sleeper.waits().empty());
    EXPECT_EQ(defaults->writes(SupportModel::handledKey), 0);
}

// A mark 30 days old is cut to 14 days, which leaves out the report of 20 days and keeps those of
// 10, 3 and 1. A mark 2 days old is used as it is and lets only the newest through. The expected
// names are in sending order, newest first.
TEST_F(SupportModelRuns, TheWindowStartsAtMostFourteenDaysAgo) {
    struct Case {
        hours storedAgo;
        std::vector<std::string> sent;
    };
    // Reports 20, 10, 3 and 1 days old.
    const std::vector<Case> cases = {
        {hours(24 * 30), {"d01.crash", "d03.crash", "d10.crash"}},
        {hours(24 * 2), {"d01.crash"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedAgo.count());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Each case needs new defaults and a new sender, or the names handled in the first case
        // would be skipped in the second.
        defaults = std::make_shared<test::CountingDefaults>();
        sender = std::make_shared<ScriptedSupportSender>();
        for (int days : {20, 10, 3, 1})
            writeReport((days < 10 ? "d0" : "d") + std::to_string(days) + ".crash", supportNow - hours(24 * days));
        startedScanningAt(supportNow - c.storedAgo);
        runScan();
        EXPECT_EQ(sender->crashIds(), c.sent);
    }
}

TEST_F(SupportModelRuns, ThreeNewestPerRunScrubbedAndTheFourthNextTime) {
    startedScanningAt(supportNow - hours(48));
    // The number in the name is the age in hours, so r1 is the newest and r4 the one left over by
    // the limit of three.
    for (int hour : {1, 2, 3, 4}) writeReport("r" + std::to_string(hour) + ".crash", supportNow - hours(hour));
    runScan();

    // One wait of five seconds covers the whole run, not one for each report.
    EXPECT_EQ(sleeper.waits(), std::vector<double>{5.0});
    const auto crashes = sender->crashes();
    ASSERT_EQ(crashes.size(), 3u);
    EXPECT_EQ(sender->crashIds(), (std::vector<std::string>{"r1.crash", "r2.crash", "r3.crash"}));
    EXPECT_EQ(crashes[0].crashedAt, supportNow - hours(1));
    EXPECT_NE(crashes[0].report.find("Path: ~/bin/vantiro"), std::string::npos) << crashes[0].report;
    EXPECT_EQ(crashes[0].report.find("jane"), std::string::npos);
    EXPECT_EQ(crashes[0].envelope.os, "Debian GNU/Linux 12");
    EXPECT_EQ(crashes[0].envelope.appVersion, "1.2");
    EXPECT_EQ(crashes[0].envelope.build, "34");
    EXPECT_EQ(handled(), (std::vector<std::string>{"r1.crash", "r2.crash", "r3.crash"}));
    EXPECT_EQ(attempts(), nlohmann::json::object());
    EXPECT_EQ(defaults->value(SupportModel::lastSentKey), nlohmann::json(supportSeconds(supportNow)));

    runScan();
    // The first three names are already handled, so the second run passes over them and its only
    // send is r4.
    EXPECT_EQ(sender->crashIds(), (std::vector<std::string>{"r1.crash", "r2.crash", "r3.crash", "r4.crash"}));
    EXPECT_EQ(handled(), (std::vector<std::string>{"r1.crash", "r2.crash", "r3.crash", "r4.crash"}));
    // The same installation id in both runs.
    EXPECT_EQ(sender->crashes()[3].envelope.installId, crashes[0].envelope.installId);
}

// The user name is replaced in the id that leaves the machine. The handled list keeps the real
// file name, because later scans have to recognise the file in the folder by it.
TEST_F(SupportModelRuns, TheReportIdIsTheFileNameScrubbedWhileTheBookkeepingKeepsTheName) {
    startedScanningAt(supportNow - hours(48));
    writeReport("Vantiro-2026-06-15-110000-jane-4242.crash", supportNow - hours(1));
    runScan();
    EXPECT_EQ(sender->crashIds(), std::vector<std::string>{"Vantiro-2026-06-15-110000-user-4242.crash"});
    EXPECT_EQ(handled(), std::vector<std::string>{"Vantiro-2026-06-15-110000-jane-4242.crash"});
}

// An overflowing thread has no room left on its own stack for a signal handler, and alternate
// stacks are set per thread, so the pool's worker needs one of its own.
TEST_F(SupportModelRuns, TheWorkerThatSendsHasAnAlternateSignalStack) {
    startedScanningAt(supportNow - hours(48));
    writeReport("r1.crash", supportNow - hours(1));
    runScan();
    ASSERT_EQ(sender->crashes().size(), 1u);
    EXPECT_TRUE(sender->crashes()[0].onAlternateSignalStack) << "so that a stack overflow there is reported";
}

// The server already has the report, so it must not be tried again, yet the time of the last send
// stays unset because nothing new was delivered.
TEST_F(SupportModelRuns, ADuplicateIsHandledWithoutCountingAsSent) {
    startedScanningAt(supportNow - hours(48));
    writeReport("dup.crash", supportNow - hours(1));
    sender->script({SupportSendResult::duplicate()});
    runScan();
    EXPECT_EQ(handled(), std::vector<std::string>{"dup.crash"});
    EXPECT_FALSE(defaults->value(SupportModel::lastSentKey));
}

// Runs one and two leave the counts 1 and 2 under attempts. The third failure moves the name to
// the handled list and removes its count, so a fourth run sends nothing.
TEST_F(SupportModelRuns, AReportFailingThreeRunsIsGivenUpAfterTheThird) {
    startedScanningAt(supportNow - hours(48));
    writeReport("bad.crash", supportNow - hours(1));
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        sender->script({SupportSendResult::failed("The server answered 500.")});
        runScan();
        if (run < 3) {
            EXPECT_TRUE(handled().empty());
            EXPECT_EQ(attempts(), (nlohmann::json{{"bad.crash", run}}));
        }
    }
    EXPECT_EQ(handled(), std::vector<std::string>{"bad.crash"});
    EXPECT_EQ(attempts(), nlohmann::json::object());
    EXPECT_EQ(sender->crashes().size(), 3u);
    runScan();
    EXPECT_EQ(sender->crashes().size(), 3u) << "a handled report is not sent again";
}

TEST_F(SupportModelRuns, ARateLimitStopsTheRun) {
    startedScanningAt(supportNow - hours(48));
    for (int hour : {1, 2, 3}) writeReport("r" + std::to_string(hour) + ".crash", supportNow - hours(hour));
    // Only the first answer is scripted. Had the run gone on, the other two reports would have
    // been sent with success, so their absence shows that it stopped. The limited report still
    // uses up one of its attempts.
    sender->script({SupportSendResult::rateLimited()});
    runScan();
    EXPECT_EQ(sender->crashIds(), std::vector<std::string>{"r1.crash"});
    EXPECT_TRUE(handled().empty());
    EXPECT_EQ(attempts(), (nlohmann::json{{"r1.crash", 1}}));
    EXPECT_FALSE(defaults->value(SupportModel::lastSentKey));
}

TEST_F(SupportModelRuns, AReportThatIsNotUTF8IsGivenUpWithoutASend) {
    startedScanningAt(supportNow - hours(48));
    // The bytes 0xff and 0xfe cannot occur in UTF-8. Another run would read the same bytes, and
    // the report is handled at once instead of being counted as a failed attempt.
    writeReport("garbled.crash", supportNow - hours(1), "Backtrace:\n\xff\xfe\n");
    runScan();
    EXPECT_TRUE(sender->crashes().empty());
    EXPECT_EQ(handled(), std::vector<std::string>{"garbled.crash"});
    EXPECT_EQ(attempts(), nlohmann::json::object());
}

// The 49 stored names and three new ones make 52, as old3 is already among them. Cutting to 50
// drops old0 and old1, so old2 comes first; counting old3 twice would have dropped old2 as well.
TEST_F(SupportModelRuns, OnlyTheNewestFiftyNamesAreKept) {
    std::vector<std::string> old;
    for (int i = 0; i < 49; ++i) old.push_back("old" + std::to_string(i) + ".crash");
    defaults->set(SupportModel::handledKey, old);
    auto model = makeModel();
    model->recordCrashOutcome({"old3.crash", "n1.crash", "n2.crash", "n3.crash"}, {{"n2.crash", 1}, {"open.crash", 2}},
                              std::nullopt);
    const auto names = handled();
    ASSERT_EQ(names.size(), 50u);
    EXPECT_EQ(names.front(), "old2.crash");
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"n1.crash", "n2.crash", "n3.crash"}));
    // A name that is now handled loses its count, even though the caller passed one for n2, while
    // the report still open keeps its own.
    EXPECT_EQ(attempts(), (nlohmann::json{{"open.crash", 2}}));
}

TEST_F(SupportModelRuns, AModelGoneDuringTheWaitSendsAndRecordsNothing) {
    startedScanningAt(supportNow - hours(48));
    writeReport("r1.crash", supportNow - hours(1));
    // The real pause: only the model's end can cut it short.
    auto model = makeModel(liveSleeper());
    model->scanCrashReports();
    // Destroys the model while its scan may still be waiting. Waiting for the pool afterwards
    // makes sure the worker has ended before the checks.
    model.reset();
    pool.waitForDone();
    test::runEventsFor(20);
    EXPECT_TRUE(sender->crashes().empty());
    EXPECT_EQ(defaults->writes(SupportModel::handledKey), 0);
    EXPECT_EQ(defaults->writes(SupportModel::attemptsKey), 0);
}

TEST_F(SupportModelRuns, FeedbackOutcomesAsTheSheetShowsThem) {
    struct Case {
        SupportSendResult result;
        std::optional<std::string> shown;
    };
    // A duplicate counts as success for the user, and the rate limit is the one result whose text
    // comes from the model and not from the result itself.
    const std::vector<Case> cases = {
        {SupportSendResult::sent("x"), std::nullopt},
        {SupportSendResult::duplicate(), std::nullopt},
        {SupportSendResult::failed("Could not reach the server."), std::string("Could not reach the server.")},
        {SupportSendResult::rateLimited(), std::string("Too many messages just now. Please try again later.")},
    };
    auto model = makeModel();
    for (const auto& c : cases) {
        sender->script({c.result});
        // The outer optional tells whether the callback has run, the inner one whether it brought
        // an error. With a single optional, success would look the same as no answer yet.
        std::optional<std::optional<std::string>> answer;
        model->sendFeedback("hello", "me@example.com",
                            [&](const std::optional<std::string>& error) { answer = error; });
        ASSERT_TRUE(test::waitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.shown);
    }
}

TEST_F(SupportModelRuns, UserAndSystemNamesAreLookedUpOffTheMainThreadOnFirstUse) {
    auto model = makeModel();
    EXPECT_TRUE(lookupsOf(userLookups).empty()) << "nothing is looked up when the model is made";
    EXPECT_TRUE(lookupsOf(systemLookups).empty());

    // Two rounds on one model show that the system name is looked up for the first message and
    // reused for the second.
    for (int round = 0; round < 2; ++round) {
        bool answered = false;
        model->sendFeedback("hello", "me@example.com", [&](const std::optional<std::string>&) { answered = true; });
        ASSERT_TRUE(test::waitFor([&] { return answered; }));
    }
    // Copied before the crash scan below, whose new model has its own MachineNames and looks the
    // system name up again.
    const auto systems = lookupsOf(systemLookups);
    ASSERT_EQ(systems.size(), 1u) << "looked up once and kept";
    EXPECT_NE(systems[0], QThread::currentThread());
    EXPECT_TRUE(lookupsOf(userLookups).empty()) << "feedback needs no user name";

    startedScanningAt(supportNow - hours(48));
    writeReport("r1.crash", supportNow - hours(1));
    runScan();
    // The crash scan is the first to need the user name, because the report has to be scrubbed of
    // it.
    const auto users = lookupsOf(userLookups);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_NE(users[0], QThread::currentThread());
    ASSERT_EQ(sender->crashes().size(), 1u);
    EXPECT_EQ(sender->crashes()[0].envelope.os, "Debian GNU/Linux 12");
}

TEST_F(SupportModelRuns, InstallIdAndMailFallback) {
    auto model = makeModel();
    const std::string id = model->installId();
    // The id has the text form of a UUID: 36 characters with a dash after the first eight. Being
    // equal to its own upper-case form means it has no lower-case letters.
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id, QString::fromStdString(id).toUpper().toStdString());
    EXPECT_EQ(id[8], '-');
    EXPECT_EQ(makeModel()->installId(), id) << "kept across runs";
    defaults->set(SupportModel::installIdKey, "");
    EXPECT_NE(model->installId(), id) << "an empty stored id is replaced";

    EXPECT_TRUE(model->emailSupport("Hi there"));
    ASSERT_EQ(opened.size(), 1u);
    // The subject is made of the bundle's name, version and build; encoded, the spaces become %20
    // and the brackets around 34 become %28 and %29.
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded).toStdString(),
              "mailto:" + SupportConfig::email() + "?subject=Vantiro%201.2%20%2834%29&body=Hi%20there");

    mailApplication = false;
    EXPECT_FALSE(model->emailSupport("Hi there")) << "no mail application took the link";
    // The link was handed over this time too; only the answer was different.
    EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
}  // namespace zentor
