#include "ZentorCore/platform/CacheFolder.h"

#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/Folders.h"
#include "ZentorCore/platform/JSONText.h"
#include "ZentorCore/platform/NumberText.h"

#include <nlohmann/json.hpp>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cmath>
#include <vector>

namespace zentor::CacheFolder {

namespace {

// 2001-01-01 00:00:00 UTC as Unix time.
constexpr std::chrono::seconds referenceEpoch{978'307'200};

// A file system that cannot rename into `target` may still take a copy.
void copyAcross(const std::filesystem::path& source, const std::filesystem::path& target) {
    try {
        if (auto contents = readFileIfExists(source)) {
            writeFileAtomically(target, *contents);
            // Pruning goes by the modification time, which the copy would otherwise reset.
            std::error_code error;
            const auto modified = std::filesystem::last_write_time(source, error);
            if (!error) std::filesystem::last_write_time(target, modified, error);
        }
    } catch (const FileError&) {
        // Dropped with the old folder.
    }
}

}  // namespace

std::filesystem::path standard(const std::string& bundleId) { return cachesFolder(bundleId); }

std::filesystem::path legacy(const std::string& bundleId) { return applicationSupportFolder(bundleId) / "cache"; }

void moveFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(from, error))) return;
    createPrivateFolders(to);

    // Listed first: a folder changed while it is read may list an entry twice or not at all.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(from, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code itemError;
        if (fs::is_regular_file(fs::symlink_status(it->path(), itemError))) files.push_back(it->path());
    }
    for (const fs::path& source : files) {
        const fs::path target = to / source.filename();
        std::error_code itemError;
        if (fs::exists(fs::symlink_status(target, itemError))) continue;
        fs::rename(source, target, itemError);
        if (itemError == std::errc::cross_device_link)
            copyAcross(source, target);
        else if (!itemError)
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                            itemError);
    }
    fs::remove_all(from, error);
}

double referenceSeconds(TimePoint date) {
    auto sinceReference = date.time_since_epoch() - referenceEpoch;
    return std::chrono::duration<double>(sinceReference).count();
}

TimePoint fromReferenceSeconds(double seconds) {
    if (!std::isfinite(seconds)) throw JSONDecodingError("A saved date is not a finite number.");
    // The nanosecond clock spans about 292 years either side of 1970, and the age of an entry
    // (now minus savedAt) must fit it too: a date more than about 127 years from 2001 is no
    // date. Otherwise a centuries-old savedAt could wrap around into a negative age and be kept.
    if (std::fabs(seconds) > 4.0e9) throw JSONDecodingError("A saved date is out of range.");
    auto offset = std::chrono::round<TimePoint::duration>(std::chrono::duration<double>(seconds));
    return TimePoint(referenceEpoch + offset);
}

std::string lettersAndNumbers(std::string_view text) {
    std::string out;
    std::int32_t index = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (index < length) {
        std::int32_t start = index;
        UChar32 c;
        U8_NEXT(text.data(), index, length, c);
        if (c < 0) continue;  // invalid UTF-8 is dropped
        if ((U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0) out.append(text.substr(start, index - start));
    }
    return out;
}

std::string accountPart(const std::optional<std::int64_t>& adAccountId) {
    return adAccountId ? formatInt(*adAccountId) : "none";
}

bool isSingleFileName(std::string_view fileName) {
    return !fileName.empty() && fileName != "." && fileName != ".." &&
           fileName.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

void save(const std::filesystem::path& directory, const std::string& fileName, const nlohmann::json& json) {
    saveText(directory, fileName, dumpJSON(json));
}

void saveText(const std::filesystem::path& directory, const std::string& fileName, std::string_view text) {
    if (!isSingleFileName(fileName))
        throw FileError("The cache file name \"" + fileName + "\" is not a plain file name.");
    writeFileAtomically(directory / fileName, text);
}

void removeQuietly(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

void pruneOlderThanMaxAge(const std::filesystem::path& directory, std::string_view prefix, TimePoint now) {
    std::error_code error;
    std::filesystem::directory_iterator it(directory, error);
    if (error) return;
    // Stepping with an error code: a folder that fails to read halfway ends the pruning quietly.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const auto& item = *it;
        if (!item.path().filename().string().starts_with(prefix)) continue;
        std::error_code timeError;
        const auto modified = std::filesystem::last_write_time(item.path(), timeError);
        if (timeError) continue;
        if (now - std::chrono::file_clock::to_sys(modified) > maxAge) removeQuietly(item.path());
    }
}

}  // namespace zentor::CacheFolder
