#pragma once

#include <cstdint>

namespace zentor {

class UserDefaults;

// The user's ranking rules and bid-raise settings. Readers load them afresh whenever they need
// them; nothing is pushed when a value changes.
struct AppSettings {
    std::int64_t targetRank = 1;
    std::int64_t lowSharePercent = 50;
    std::int64_t minPopularity = 1;
    std::int64_t stepPercent = 10;
    std::int64_t maxIncreasePercent = 30;

    // From the application's defaults store.
    static AppSettings load();
    // From the given store. A stored value is read as an integer (a number by its integer part,
    // a numeric text by its number, anything else as 0) and never clamped to the steppers'
    // ranges; a missing key takes its default. Never fails.
    static AppSettings load(const UserDefaults& defaults);

    bool operator==(const AppSettings&) const = default;
};

namespace settings_keys {
inline constexpr const char* targetRank = "rules.targetRank";
inline constexpr const char* lowSharePercent = "rules.lowSharePercent";
inline constexpr const char* minPopularity = "rules.minPopularity";
inline constexpr const char* stepPercent = "raise.stepPercent";
inline constexpr const char* maxIncreasePercent = "raise.maxIncreasePercent";
inline constexpr const char* settingsTab = "settingsTab";
// The user closed the hint to add RevenueCat over the campaign list.
inline constexpr const char* rcHintDismissed = "rcHintDismissed";
}  // namespace settings_keys

}  // namespace zentor
