#pragma once

#include "ZentorCore/bids/BidHistory.h"
#include "ZentorCore/platform/Error.h"

#include <filesystem>
#include <optional>
#include <string>

namespace zentor {

class BidHistoryError : public Error {
public:
    using Error::Error;
};

// What loading an app's history found.
struct BidHistoryLoad {
    BidHistory history;
    // For the user when an unreadable file was moved aside (or could not be).
    std::optional<std::string> warning;
    // False when an unreadable file could not be moved aside: it must not be overwritten.
    bool canSave = true;
};

// One JSON file per app, "<directory>/<appId>.json".
class BidHistoryStore {
public:
    BidHistoryStore() : directory_(defaultDirectory()) {}
    explicit BidHistoryStore(std::filesystem::path directory) : directory_(std::move(directory)) {}

    // "bid-history" beside the rank history in Application Support.
    static std::filesystem::path defaultDirectory();
    const std::filesystem::path& directory() const { return directory_; }

    // Never throws. A missing file is an empty history; a file that cannot be read or decoded
    // is moved aside so the next save cannot erase it. An app id that is not all digits
    // reads nothing.
    BidHistoryLoad load(const std::string& appId) const;

    // Writes the persisted form (no test entries) atomically. Throws BidHistoryError for an
    // app id that is not all digits, FileError when writing fails.
    void save(const BidHistory& history, const std::string& appId) const;

private:
    std::filesystem::path directory_;
};

}  // namespace zentor
