#pragma once

#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/JSONText.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace zentor {

// Conventions shared by the rank, daily-share and drill caches: one folder, one compact JSON
// file per key with the time it was saved inside, atomic saves, and loads that never fail and
// delete files that do not decode or are more than 30 days old.
namespace CacheFolder {

// 30 days.
inline constexpr std::chrono::seconds maxAge{2'592'000};

// The caches folder of the bundle identifier, where Linux keeps files that may be thrown away.
// Creates nothing.
std::filesystem::path standard(const std::string& bundleId);

// Where earlier versions kept the caches: Application Support, then "cache".
std::filesystem::path legacy(const std::string& bundleId);

// Moves the files of the folder `from` into `to` (made private when missing) and removes `from`
// with whatever is left in it. Moved files become readable by the user alone. A file whose name
// `to` already holds is dropped, the one in `to` being newer; so is a file that can neither be
// renamed nor copied across file systems: a cache may be thrown away. A missing `from` is
// nothing to do. Throws FileError when `to` cannot be made.
void moveFiles(const std::filesystem::path& from, const std::filesystem::path& to);

// Dates in cache files are seconds since 2001-01-01 00:00:00 UTC, fractions kept.
double referenceSeconds(TimePoint date);
TimePoint fromReferenceSeconds(double seconds);

// The app id as a file-name part: only its letters and numbers (Unicode categories L and N)
// are kept, so no separator or dot of an outside text reaches the path.
std::string lettersAndNumbers(std::string_view text);

// The account part of a cache name: the id in decimal, or "none".
std::string accountPart(const std::optional<std::int64_t>& adAccountId);

// True when `fileName` names one entry of the folder: not empty, no "/" or NUL, not "." or
// "..". A key part taken from outside (a day text) could otherwise lead out of the folder.
bool isSingleFileName(std::string_view fileName);

// Creates the folder with its parents and writes compact JSON atomically. Throws FileError,
// also for a name that is not a single file name (nothing is created then).
void save(const std::filesystem::path& directory, const std::string& fileName, const nlohmann::json& json);
// The same for a text already written as the entry's file holds it.
void saveText(const std::filesystem::path& directory, const std::string& fileName, std::string_view text);

// Removes a file, ignoring failures.
void removeQuietly(const std::filesystem::path& file);

// Deletes the files of `directory` whose names start with `prefix` and that were last
// modified more than maxAge before `now`. Failures end or skip quietly: pruning never fails
// the save that asked for it.
void pruneOlderThanMaxAge(const std::filesystem::path& directory, std::string_view prefix, TimePoint now);

// The entry under `fileName`, or nothing. A missing or unreadable file gives nothing; a file
// that does not decode, or whose savedAt lies more than maxAge before `now`, is deleted.
// An entry exactly maxAge old, or saved in the future, is returned. A name that is not a
// single file name gives nothing and touches no file.
template <typename Entry>
std::optional<Entry> load(const std::filesystem::path& directory, const std::string& fileName, TimePoint now) {
    if (!isSingleFileName(fileName)) return std::nullopt;
    const auto file = directory / fileName;
    std::optional<std::string> text;
    try {
        text = readFileIfExists(file);
    } catch (...) {
        return std::nullopt;
    }
    if (!text) return std::nullopt;
    std::optional<Entry> entry;
    try {
        entry = Entry::fromJson(parseJSON(*text));
    } catch (...) {
        removeQuietly(file);
        return std::nullopt;
    }
    if (now - entry->savedAt > maxAge) {
        removeQuietly(file);
        return std::nullopt;
    }
    return entry;
}

}  // namespace CacheFolder

}  // namespace zentor
