// Shows the result step of a create run that reports thousands of lines: the view is given the
// report and drawn once, as the sheet does when the run ends. The window does nothing else while
// this runs, so it is the freeze the user sees.
//
// Aim: 5000 result lines within 100 ms.

#include <QApplication>
#include <QPixmap>

#include "Zentor/creation/CreateResultView.h"
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/platform/LaunchOptions.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A keyword run where every keyword came back refused by Apple: one result line each.
zentor::CreationReport failedRun(int lines) {
    zentor::AdGroupOutcome group;
    group.name = "Main";
    group.created = zentor::CreatedEntity{202, std::string("Main"), {}, {}};
    group.wasExisting = true;
    for (int i = 0; group.keywordResults.size() + 1 < static_cast<std::size_t>(lines); ++i) {
        zentor::CreateItemResult result{"keyword number " + std::to_string(i), zentor::KeywordMatchType::exact};
        result.success = false;
        result.errorMessage = "The keyword text contains a character Apple does not accept in this storefront";
        group.keywordResults.push_back(std::move(result));
    }
    zentor::CreationReport report;
    report.adGroups = {group};
    return report;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using Clock = std::chrono::steady_clock;
    zentor::NameMask mask(std::make_shared<zentor::InMemoryDefaults>(), zentor::LaunchOptions{});

    for (int count : {1001, 3001, 5000}) {
        const zentor::CreationReport report = failedRun(count);
        // The median of five, so that a moment the machine spends elsewhere does not count.
        std::vector<double> times;
        std::size_t shown = 0;
        for (int round = 0; round < 5; ++round) {
            zentor::CreateResultView view(&mask);
            view.resize(720, 560);
            view.show();
            QApplication::processEvents();
            const auto start = Clock::now();
            view.setReport(report);
            QApplication::processEvents();
            const QPixmap drawn = view.grab();
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            shown = view.shownLines().size();
            if (drawn.isNull()) std::printf("warning: nothing drawn\n");
        }
        std::sort(times.begin(), times.end());
        std::printf("%zu result lines: %.0f ms\n", shown, times[2]);
    }
    return 0;
}
