/*
 * Takes the reports the scanner picks, reads, scrubs and sends each in turn, and turns the answer
 * into bookkeeping. The input is never changed: handled names and try counts gather in an outcome
 * that has to be fed into the next run, or the same reports are found and sent again. A stop seen
 * at one of the checks discards that outcome.
 */
#include "ZentorCore/support/CrashReportRun.h"

#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/support/CrashReportScanner.h"
#include "ZentorCore/support/CrashReportScrubber.h"

namespace zentor::CrashReportRun {

std::optional<std::string> readReportText(const std::filesystem::path& file) {
    std::optional<std::string> text;
    try {
        text = readFileIfExists(file);
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (!text || !isValidUTF8(*text)) return std::nullopt;
    return text;
}

std::optional<CrashReportRunOutcome> run(const CrashReportRunInput& input, const SupportSending& client,
                                         const Clock& clock, std::stop_token stop) {
    CrashReportRunOutcome outcome;
    outcome.attempts = input.attempts;
    const auto reports = CrashReportScanner::find(input.folder, input.bundleId, input.processName, input.since,
                                                  input.handled, reportsPerRun);
    for (const auto& report : reports) {
        if (stop.stop_requested()) return std::nullopt;
        const auto text = readReportText(report.url);
        if (!text) {
            // Settled without counting a try; left unsettled, it would take one of the run's three
            // places each time.
            outcome.handled.push_back(report.name);
            continue;
        }
        // A name not yet in the map starts at 0, so its first try is 1.
        const std::int64_t tries = ++outcome.attempts[report.name];
        const auto scrubbed = CrashReportScrubber::scrub(*text, input.homePath, input.userName, stop);
        if (!scrubbed || stop.stop_requested()) return std::nullopt;
        // The file name may hold the user's name too; the bookkeeping keeps the name itself.
        const std::string reportId = CrashReportScrubber::scrubFileName(report.name, input.userName);
        const SupportSendResult result = client.sendCrash(*scrubbed, reportId, report.modified, input.envelope, stop);
        // A send cut short by the stop is no failure of the report's.
        if (stop.stop_requested()) return std::nullopt;

        switch (result.kind) {
            case SupportSendResult::Kind::sent:
                outcome.handled.push_back(report.name);
                outcome.lastSent = clock();
                break;
            case SupportSendResult::Kind::duplicate: outcome.handled.push_back(report.name); break;
            case SupportSendResult::Kind::failed:
            case SupportSendResult::Kind::rateLimited:
                // With two tries stored, this one makes three and a failure settles the report. A
                // rate-limited answer uses up a try as well.
                if (tries >= maxAttempts) outcome.handled.push_back(report.name);
                break;
        }
        // The breaks above leave only the switch; this one leaves the loop, so the remaining
        // reports keep their counts.
        if (result.kind == SupportSendResult::Kind::rateLimited) break;
    }
    return outcome;
}

}  // namespace zentor::CrashReportRun
