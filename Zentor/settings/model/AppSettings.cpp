#include "Zentor/settings/model/AppSettings.h"

#include "Zentor/foundation/ObservableDefaults.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <cmath>
#include <limits>

namespace zentor {

namespace {

// How a defaults store reads any stored value as an integer.
std::int64_t integerReading(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::numeric_limits<std::int64_t>::max();
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) return truncatedToInt(value.get<double>()).value_or(0);
    if (value.is_string()) {
        const std::string raw = value.get<std::string>();
        const std::string_view text = trimmedAsciiWhitespace(raw);
        if (auto whole = parseInt(text)) return *whole;
        if (auto leading = parseLeadingDouble(text)) return truncatedToInt(*leading).value_or(0);
    }
    return 0;
}

std::int64_t read(const UserDefaults& defaults, const char* key, std::int64_t fallback) {
    const auto stored = defaults.value(key);
    if (!stored) return fallback;
    return integerReading(*stored);
}

}  // namespace

AppSettings AppSettings::load(const UserDefaults& defaults) {
    AppSettings settings;
    settings.targetRank = read(defaults, settings_keys::targetRank, settings.targetRank);
    settings.lowSharePercent = read(defaults, settings_keys::lowSharePercent, settings.lowSharePercent);
    settings.minPopularity = read(defaults, settings_keys::minPopularity, settings.minPopularity);
    settings.stepPercent = read(defaults, settings_keys::stepPercent, settings.stepPercent);
    settings.maxIncreasePercent = read(defaults, settings_keys::maxIncreasePercent, settings.maxIncreasePercent);
    return settings;
}

AppSettings AppSettings::load() { return load(*ObservableDefaults::standard()); }

}  // namespace zentor
