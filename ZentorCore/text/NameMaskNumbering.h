#pragma once

#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/text/MaskKind.h"
#include "ZentorCore/text/NameMasker.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zentor {

// Runs `task` once, `delay` from now, on the thread that owns the numbering (the main thread
// in the application). It must return before running the task.
using SaveScheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> task)>;

// The one masker of the process behind a lock, and the debounced save of its number table to
// the user-defaults store: a burst of new names leads to one write, one second after the
// first unsaved number. Names numbered while a save is pending join it; a name numbered after
// the save has copied the table schedules the next one.
//
// Every operation may be called from any thread; saveNumbers() runs where the scheduler puts
// it. The object must outlive any save it has scheduled.
class NameMaskNumbering {
public:
    static constexpr const char* numbersKey = "zentorMaskNumbers";
    static constexpr std::chrono::milliseconds saveDelay{1000};

    // Loads the number table stored under numbersKey. A stored value that is not an object
    // of whole numbers is ignored as a whole, and numbering starts afresh.
    NameMaskNumbering(UserDefaults& defaults, SaveScheduler schedule);

    NameMaskNumbering(const NameMaskNumbering&) = delete;
    NameMaskNumbering& operator=(const NameMaskNumbering&) = delete;

    // Runs `operation` with the masker while holding the lock, then schedules a save when the
    // number table has grown. The result is returned by value, so nothing refers into the
    // masker once the lock is released. The operation must not call back into this object:
    // the lock is not re-entrant.
    template <typename Operation>
    auto withMasker(Operation&& operation) -> std::decay_t<std::invoke_result_t<Operation, NameMasker&>> {
        using Result = std::decay_t<std::invoke_result_t<Operation, NameMasker&>>;
        bool scheduleSave = false;
        if constexpr (std::is_void_v<Result>) {
            {
                std::lock_guard lock(mutex_);
                std::forward<Operation>(operation)(masker_);
                scheduleSave = claimSaveLocked();
            }
            if (scheduleSave) scheduleSaveNow();
        } else {
            Result result = [&] {
                std::lock_guard lock(mutex_);
                Result value = std::forward<Operation>(operation)(masker_);
                scheduleSave = claimSaveLocked();
                return value;
            }();
            if (scheduleSave) scheduleSaveNow();
            return result;
        }
    }

    // Numbers the keys in list order, whether names are hidden or not; an empty list does
    // nothing.
    void registerKeys(MaskKind kind, const std::vector<std::string>& keys);

    // The debounced save: copies the number table under the lock and writes it outside.
    void saveNumbers();

private:
    // True when the table holds unsaved numbers and no save is pending yet; marks it pending.
    bool claimSaveLocked();
    void scheduleSaveNow();

    UserDefaults& defaults_;
    SaveScheduler schedule_;
    std::mutex mutex_;
    NameMasker masker_;
    std::size_t savedCount_ = 0;
    bool saveScheduled_ = false;
};

}  // namespace zentor
