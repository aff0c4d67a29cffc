#include "ZentorCore/bids/BidHistoryStore.h"

#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/platform/Folders.h"
#include "ZentorCore/platform/Text.h"

#include <nlohmann/json.hpp>

namespace zentor {

std::filesystem::path BidHistoryStore::defaultDirectory() {
    return applicationSupportFolder(BundleInfo::current().identifier) / "bid-history";
}

BidHistoryLoad BidHistoryStore::load(const std::string& appId) const {
    BidHistoryLoad result;
    // The app id becomes a file name: only digits can neither name a folder nor climb out.
    if (!isAsciiDigits(appId)) return result;
    const std::filesystem::path path = directory_ / (appId + ".json");
    try {
        const std::optional<std::string> contents = readFileIfExists(path);
        if (!contents) return result;
        result.history = BidHistory::fromJson(parseJSON(*contents));
        return result;
    } catch (const std::exception&) {
        // Falls through: the file exists but cannot be used.
    }
    result.history = BidHistory();
    try {
        const std::filesystem::path kept = moveAside(path);
        result.warning = "The bid history of this app could not be read. It was kept as " + kept.filename().string() +
                         " and a new history was started.";
    } catch (const std::exception&) {
        result.canSave = false;
        result.warning =
            "The bid history of this app could not be read or moved aside. Changes are not saved "
            "until the app is restarted.";
    }
    return result;
}

void BidHistoryStore::save(const BidHistory& history, const std::string& appId) const {
    if (!isAsciiDigits(appId)) {
        throw BidHistoryError("The bid history was not saved because the app id is not a number.");
    }
    writeFileAtomically(directory_ / (appId + ".json"), dumpPrettyJSON(history.persisted().toJson()));
}

}  // namespace zentor
