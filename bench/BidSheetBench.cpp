// Bid sheet benchmark: the change-bid and raise-bids sheets over 500 and 2,000 keywords, in the
// calm and bold looks, offscreen, in test mode.
//
// Timed as a user waits for each, together with the frame it causes: opening a sheet (made,
// shown, laid out and painted once), each keystroke of "1.5" typed into the change-bid value,
// and two clicks on the raise sheet's step (the stepper's up arrow in the calm look, the plus
// button in the bold one). A keystroke or click is sent as the user gives it, every event it
// posts is let run, and then the sheet is painted into an image: that whole stretch is the
// stall. One in ten keywords was raised earlier the same day, so that their rows carry the
// recent-raise note.
//
// It prints every stall with its frame and its ratio to 16 ms, each opening against 100 ms, and
// last "ratio " with the worst stall's ratio (aim 1 or less) and "opening " with the worst
// opening's ratio to 100 ms (aim 1 or less). With BID_SHEET_BENCH_FRAMES naming a folder, every
// timed frame of the 500-keyword sheets is also saved there as a PNG, to compare what the
// sheets show, the classic look's too.

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include "OfflineSession.h"
#include "TableBenchHost.h"
#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/bids/ChangeBidSheet.h"
#include "Zentor/bids/RaiseBidsSheet.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/ChangeBidRequest.h"
#include "Zentor/session/RankCheckService.h"
#include "Zentor/session/SessionBids.h"
#include "ZentorCore/api/AccessTokenProviding.h"
#include "ZentorCore/bids/SharedBidHistory.h"
#include "ZentorCore/platform/Error.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zentor;
using bench::BenchClock;
using bench::keywordWords;
using bench::millisecondsSince;

constexpr double frameBudgetMs = 16.0;
constexpr double openingBudgetMs = 100.0;

using bench::NoRankService;
using bench::NoTokens;

// Keywords behind their competitors with bids from 1.10 to 4.99, some in two countries, one in
// seven without a current bid or below the popularity the raise asks for by default.
std::vector<KeywordRankStatus> benchTargets(int count) {
    static const char* const countries[] = {"US", "GB", "DE", "FR", "JP", "CA", "AU", "IT", "ES", "NL"};
    bench::SeededSequence next;
    std::vector<KeywordRankStatus> targets;
    targets.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        KeywordRankStatus s;
        s.keywordId = 100000 + i;
        s.text = std::string(keywordWords[next() % 14]) + " " + keywordWords[next() % 14] + " " + std::to_string(i);
        s.matchType = next() % 3 ? "EXACT" : "BROAD";
        s.country = countries[next() % 10];
        s.campaignId = 1000 + i % 40;
        s.campaignName = "Campaign " + std::to_string(i % 40);
        s.adGroupId = 5000 + i % 200;
        s.adGroupName = "Ad group " + std::to_string(i % 200);
        if (next() % 7)
            s.currentBid = Money{std::to_string(1 + next() % 4) + "." + std::to_string(10 + next() % 90), "USD"};
        s.popularity = 1 + next() % 5;
        s.priority = 1;
        if (next() % 2) s.suggestedBid = *Decimal::parse("2.35");
        s.verdict = RankVerdict::behind(2 + next() % 6);
        targets.push_back(s);
        if (i % 9 == 0 && s.currentBid) {
            // The same keyword in a second country.
            s.country = countries[(next() + 1) % 10];
            targets.push_back(std::move(s));
            ++i;
        }
    }
    return targets;
}

// One in ten keywords raised to its current bid.
std::vector<BidChangeResult> recentRaises(const std::vector<KeywordRankStatus>& targets) {
    std::vector<BidChangeResult> results;
    for (std::size_t i = 0; i < targets.size(); i += 10) {
        const KeywordRankStatus& s = targets[i];
        if (!s.currentBid) continue;
        BidChange change;
        change.keywordId = s.keywordId;
        change.campaignId = s.campaignId;
        change.adGroupId = s.adGroupId;
        change.text = s.text;
        change.oldBid = Money{"1.00", "USD"};
        change.newBid = *s.currentBid;
        results.push_back(BidChangeResult{change, true, std::nullopt, false});
    }
    return results;
}

// Saves `frame` as `name`.png in the folder BID_SHEET_BENCH_FRAMES names, if it names one.
void keepFrame(const QImage& frame, const std::string& name) {
    const QByteArray folder = qgetenv("BID_SHEET_BENCH_FRAMES");
    if (folder.isEmpty()) return;
    QString file = QString::fromStdString(name);
    file.replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char('"'));
    frame.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + file + QStringLiteral(".png"));
}

struct Stall {
    std::string name;
    double ms;       // the input and its frame
    double frameMs;  // of which the frame
};

// Sends `input`, lets every event it posts run, then paints `sheet` into an image.
Stall timeStall(const std::string& name, QWidget* sheet, const std::function<void()>& input) {
    bench::settle(std::chrono::milliseconds(30));
    QImage frame = bench::frameFor(sheet);
    const auto start = BenchClock::now();
    input();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const auto painting = BenchClock::now();
    sheet->render(&frame);
    const Stall stall{name, millisecondsSince(start), millisecondsSince(painting)};
    keepFrame(frame, name);
    return stall;
}

// Makes and shows a sheet with `make`, lays it out and paints it once.
template <typename Sheet>
std::pair<std::unique_ptr<Sheet>, Stall> timeOpening(const std::string& name,
                                                     const std::function<std::unique_ptr<Sheet>()>& make) {
    bench::settle(std::chrono::milliseconds(30));
    const auto start = BenchClock::now();
    std::unique_ptr<Sheet> sheet = make();
    sheet->show();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const auto painting = BenchClock::now();
    QImage frame = bench::frameFor(sheet.get());
    sheet->render(&frame);
    Stall opening{name, millisecondsSince(start), millisecondsSince(painting)};
    keepFrame(frame, name);
    return {std::move(sheet), opening};
}

// The raise step's up arrow in the calm look, its plus button in the bold one.
QAbstractButton* stepUp(RaiseBidsSheet& sheet) {
    if (QAbstractButton* plus = sheet.plusButton()) return plus;
    for (LookStepperField* field : sheet.findChildren<LookStepperField*>()) {
        if (field->isVisibleTo(&sheet)) return field->upButton();
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    bench::offscreenByDefault();
    QApplication app(argc, argv);

    const auto folder = bench::runFolder("bid-sheet-bench");
    NameMask mask(std::make_shared<InMemoryDefaults>(), LaunchOptions{});
    QThreadPool pool;
    BidHistoryRegistry histories{BidHistoryStore(folder / "bid-history")};
    const TimePoint now = *Days::parse("2025-06-10") + std::chrono::hours(12);
    auto client =
        AdsAPIClient(nullptr, std::make_shared<NoTokens>(), 7, "http://127.0.0.1:1/v1", [](double, std::stop_token) {});
    const auto dryRun = [] { return true; };

    std::vector<Stall> stalls;
    std::vector<Stall> openings;
    // Frames are compared on the smaller sheets alone.
    const bool keepingFrames = !qEnvironmentVariableIsEmpty("BID_SHEET_BENCH_FRAMES");
    const std::vector<int> counts = keepingFrames ? std::vector<int>{500} : std::vector<int>{500, 2000};
    for (int count : counts) {
        const std::vector<KeywordRankStatus> targets = benchTargets(count);
        SessionDependencies deps;
        deps.service = std::make_shared<NoRankService>();
        deps.defaults = std::make_shared<InMemoryDefaults>();
        deps.clock = [now] { return now; };
        deps.pool = &pool;
        deps.mask = &mask;
        deps.cacheDirectory = folder / ("cache-" + std::to_string(count));
        deps.rankHistoryDirectory = folder / ("history-" + std::to_string(count));
        deps.bidHistory = histories.history("app" + std::to_string(count));
        deps.calendar = ZonedCalendar{"UTC"};
        auto session = std::make_unique<AppSession>(AppKey{7, "app" + std::to_string(count)}, client, nullptr, deps);
        session->bids()->record(recentRaises(targets), false);

        // The classic look only where frames are kept, to compare what it shows.
        std::vector<AppLook> looks{AppLook::calm, AppLook::bold};
        if (keepingFrames) looks.push_back(AppLook::classic);
        for (AppLook look : looks) {
            const std::string where = AppLooks::rawValue(look) + " " + std::to_string(count);

            auto [change, changeOpening] = timeOpening<ChangeBidSheet>("open change " + where, [&] {
                return std::make_unique<ChangeBidSheet>(ChangeBidRequest(targets), session.get(), &mask, look, nullptr,
                                                        dryRun);
            });
            openings.push_back(changeOpening);
            for (QChar typed : QStringLiteral("1.5")) {
                stalls.push_back(timeStall("change " + where + " key \"" + QString(typed).toStdString() + "\"",
                                           change.get(),
                                           [&] { QTest::keyClick(change->valueField(), typed.toLatin1()); }));
            }
            change.reset();

            auto [raise, raiseOpening] = timeOpening<RaiseBidsSheet>("open raise " + where, [&] {
                return std::make_unique<RaiseBidsSheet>(targets, session.get(), &mask, look, nullptr, dryRun);
            });
            openings.push_back(raiseOpening);
            for (int click = 1; click <= 2; ++click) {
                QAbstractButton* up = stepUp(*raise);
                if (!up) {
                    std::printf("no step button in %s\n", where.c_str());
                    break;
                }
                stalls.push_back(timeStall("raise " + where + " step click " + std::to_string(click), raise.get(),
                                           [&] { QTest::mouseClick(up, Qt::LeftButton); }));
            }
            raise.reset();
            std::fflush(stdout);
        }
        session.reset();
    }
    pool.waitForDone();

    std::printf("%-36s %10s %10s %7s\n", "opening", "ms", "frame ms", "/100ms");
    for (const Stall& opening : openings)
        std::printf("%-36s %10.1f %10.1f %7.2f\n", opening.name.c_str(), opening.ms, opening.frameMs,
                    opening.ms / openingBudgetMs);
    std::printf("%-36s %10s %10s %7s\n", "stall", "ms", "frame ms", "/16ms");
    for (const Stall& stall : stalls)
        std::printf("%-36s %10.1f %10.1f %7.2f\n", stall.name.c_str(), stall.ms, stall.frameMs,
                    stall.ms / frameBudgetMs);

    const auto slower = [](const Stall& a, const Stall& b) { return a.ms < b.ms; };
    const Stall worstStall = *std::max_element(stalls.begin(), stalls.end(), slower);
    const Stall worstOpening = *std::max_element(openings.begin(), openings.end(), slower);
    std::printf("worst stall %.1f ms (%s), worst opening %.1f ms (%s)\n", worstStall.ms, worstStall.name.c_str(),
                worstOpening.ms, worstOpening.name.c_str());
    std::printf("ratio %.2f\n", worstStall.ms / frameBudgetMs);
    std::printf("opening %.2f\n", worstOpening.ms / openingBudgetMs);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
