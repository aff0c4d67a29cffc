#pragma once

#include "ZentorCore/platform/UserDefaults.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zentor {

// Records which version of the saved data (files and defaults) this application has brought
// them to, and runs ordered upgrade steps once when a newer application meets older data.
class DataMigrator {
public:
    struct Step {
        std::int64_t version = 0;   // the data version the step produces
        std::string name;           // used in the failure message
        std::function<void()> run;  // may throw; may be called from any thread
    };

    class Outcome {
    public:
        enum class Kind { upToDate, migrated, newerThanApp, failed };

        static Outcome upToDate(std::int64_t version) { return Outcome(Kind::upToDate, version, 0, 0, {}); }
        static Outcome migrated(std::int64_t from, std::int64_t to) { return Outcome(Kind::migrated, from, to, 0, {}); }
        static Outcome newerThanApp(std::int64_t stored, std::int64_t app) {
            return Outcome(Kind::newerThanApp, stored, app, 0, {});
        }
        static Outcome failed(std::int64_t step, std::int64_t keptAt, std::string message) {
            return Outcome(Kind::failed, step, keptAt, 0, std::move(message));
        }

        Kind kind() const { return kind_; }
        // upToDate: version. migrated: from, to. newerThanApp: stored, app. failed: step, keptAt.
        std::int64_t first() const { return first_; }
        std::int64_t second() const { return second_; }
        const std::string& message() const { return message_; }  // failed only

        // The logged form: upToDate(1), migrated(from: 1, to: 2), newerThanApp(stored: 2, app: 1),
        // failed(step: 2, keptAt: 1, message: "name: error").
        std::string description() const;

        friend bool operator==(const Outcome&, const Outcome&) = default;

    private:
        Outcome(Kind kind, std::int64_t first, std::int64_t second, int, std::string message)
            : kind_(kind), first_(first), second_(second), message_(std::move(message)) {}
        Kind kind_;
        std::int64_t first_;
        std::int64_t second_;
        std::string message_;
    };

    static constexpr const char* defaultsKey = "zentorDataVersion";
    static constexpr std::int64_t baselineVersion = 1;

    // The step versions must be strictly ascending and each between 2 and currentVersion;
    // anything else is a programming error and ends the program at once.
    DataMigrator(std::int64_t currentVersion, std::vector<Step> steps);

    // Reads the stored version under `key` (an integer; anything else counts as the baseline),
    // runs the steps above it in order on this thread, writing each step's version as soon as
    // it succeeds, and finally the current version. A stored version above the application's
    // is left alone and nothing runs.
    Outcome run(UserDefaults& defaults, const std::string& key = defaultsKey) const;

    std::int64_t currentVersion() const { return currentVersion_; }
    const std::vector<Step>& steps() const { return steps_; }

private:
    std::int64_t currentVersion_;
    std::vector<Step> steps_;
};

}  // namespace zentor
