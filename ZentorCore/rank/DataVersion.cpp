/*
 * Brings saved data up to the application's version by running the upgrade steps above the stored
 * version. The constructor checks the step list once, so run can go through it in order without
 * sorting. Progress is written to the defaults after each step, which lets a later run continue
 * where a failed one stopped.
 */
#include "ZentorCore/rank/DataVersion.h"

#include "ZentorCore/platform/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace zentor {

namespace {

[[noreturn]] void badSteps(const std::string& why) {
    std::fputs(("DataMigrator: " + why + "\n").c_str(), stderr);
    std::abort();
}

std::optional<std::int64_t> storedVersion(const std::optional<nlohmann::json>& value) {
    if (!value) return std::nullopt;
    // Unsigned numbers must be tested first, because is_number_integer is true for them too and a
    // value above INT64_MAX would not fit the signed result.
    if (value->is_number_unsigned()) {
        auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_float()) {
        double number = value->get<double>();
        // A float counts only when it is whole: 2.0 is version 2, while 2.5 falls through and run
        // uses the baseline.
        if (std::trunc(number) == number) return truncatedToInt(number);
    }
    return std::nullopt;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string DataMigrator::Outcome::description() const {
    switch (kind_) {
        case Kind::upToDate: return "upToDate(" + formatInt(first_) + ")";
        case Kind::migrated: return "migrated(from: " + formatInt(first_) + ", to: " + formatInt(second_) + ")";
        case Kind::newerThanApp:
            return "newerThanApp(stored: " + formatInt(first_) + ", app: " + formatInt(second_) + ")";
        case Kind::failed:
            return "failed(step: " + formatInt(first_) + ", keptAt: " + formatInt(second_) +
                   ", message: " + quoted(message_) + ")";
    }
    return {};
}

DataMigrator::DataMigrator(std::int64_t currentVersion, std::vector<Step> steps)
    : currentVersion_(currentVersion), steps_(std::move(steps)) {
    // Starting at 1 lets the first step be version 2. Versions 2, 4 pass for current version 4; 2,
    // 2 end the program.
    std::int64_t previous = 1;
    for (const auto& step : steps_) {
        if (step.version < 2 || step.version > currentVersion_) {
            badSteps("step " + formatInt(step.version) + " lies outside 2..." + formatInt(currentVersion_));
        }
        if (step.version <= previous) badSteps("step versions are not strictly ascending");
        previous = step.version;
    }
}

DataMigrator::Outcome DataMigrator::run(UserDefaults& defaults, const std::string& key) const {
    std::int64_t stored = storedVersion(defaults.value(key)).value_or(baselineVersion);
    if (currentVersion_ < stored) return Outcome::newerThanApp(stored, currentVersion_);

    std::int64_t kept = stored;
    for (const auto& step : steps_) {
        if (step.version <= stored) continue;
        try {
            step.run();
        } catch (const std::exception& error) {
            // With version 1 stored and steps 2 and 3, a failure in step 3 leaves 2 under the key,
            // so the next run starts again at step 3. A step may therefore meet data it has
            // already partly changed.
            defaults.set(key, kept);
            return Outcome::failed(step.version, kept, step.name + ": " + error.what());
        } catch (...) {
            defaults.set(key, kept);
            return Outcome::failed(step.version, kept, step.name + ": unknown error");
        }
        defaults.set(key, step.version);
        kept = step.version;
    }
    // The current version may lie above the last step, or no step may have run, so it is written
    // here in either case.
    defaults.set(key, currentVersion_);
    if (stored == currentVersion_) return Outcome::upToDate(currentVersion_);
    return Outcome::migrated(stored, currentVersion_);
}

}  // namespace zentor
