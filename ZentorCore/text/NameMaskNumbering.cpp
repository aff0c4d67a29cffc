/*
 * Loads the number table from the defaults store, hands it to the masker and writes it back after
 * it has grown. Access through withMasker() claims a save under the lock and schedules it after
 * release; saveNumbers() later clears the claim and writes the entire table, not just the new
 * entries.
 */
#include "ZentorCore/text/NameMaskNumbering.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <optional>

namespace zentor {

namespace {

// Fractions and other types give no number.
std::optional<std::int64_t> wholeNumber(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        // A larger value would not survive the cast to the signed type, so it is refused.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

NameMasker::NumberTable storedTable(const UserDefaults& defaults) {
    std::optional<nlohmann::json> stored = defaults.value(NameMaskNumbering::numbersKey);
    if (!stored || !stored->is_object()) return {};
    NameMasker::NumberTable table;
    for (const auto& [key, value] : stored->items()) {
        std::optional<std::int64_t> number = wholeNumber(value);
        if (!number) return {};
        table.emplace(key, *number);
    }
    return table;
}

}  // namespace

NameMaskNumbering::NameMaskNumbering(UserDefaults& defaults, SaveScheduler schedule)
    : defaults_(defaults), schedule_(std::move(schedule)) {
    NameMasker::NumberTable table = storedTable(defaults_);
    // The size has to be taken before the table is moved into the masker.
    savedCount_ = table.size();
    masker_ = NameMasker(std::move(table));
}

void NameMaskNumbering::registerKeys(MaskKind kind, const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    withMasker([&](NameMasker& masker) { masker.registerKeys(kind, keys); });
}

void NameMaskNumbering::saveNumbers() {
    NameMasker::NumberTable copy;
    {
        std::lock_guard lock(mutex_);
        // The count, the pending flag and the copy change under one lock. A name numbered right
        // afterwards therefore finds a larger table and no pending save, and claims its own.
        savedCount_ = masker_.numbers().size();
        saveScheduled_ = false;
        copy = masker_.numbers();
    }
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, number] : copy) object[key] = number;
    try {
        defaults_.set(numbersKey, object);
    } catch (const std::exception&) {
        // Not reported: at worst the next run numbers these names afresh.
    }
}

bool NameMaskNumbering::claimSaveLocked() {
    // NameMasker::number adds entries and leaves existing ones unchanged, so a differing size is
    // enough to show unsaved numbers. The caller must hold the lock.
    if (saveScheduled_ || masker_.numbers().size() == savedCount_) return false;
    saveScheduled_ = true;
    return true;
}

void NameMaskNumbering::scheduleSaveNow() {
    // withMasker() calls this with the lock released, so the scheduler does not run under it.
    schedule_(saveDelay, [this] { saveNumbers(); });
}

}  // namespace zentor
