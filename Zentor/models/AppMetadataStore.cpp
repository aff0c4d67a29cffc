#include "Zentor/models/AppMetadataStore.h"

#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/models/AppMetadata.h"
#include "ZentorCore/api/AppStoreLookup.h"

#include <set>
#include <utility>

namespace zentor {

namespace {

constexpr const char* appNamesKey = "appNames";
constexpr const char* appIconsKey = "appIcons";
constexpr const char* appBundleIdsKey = "appBundleIds";

// A stored dictionary of texts; anything else (absent, not an object, a value that is not a
// text) gives an empty one.
std::map<std::string, std::string> storedTexts(const UserDefaults& defaults, const char* key) {
    std::optional<nlohmann::json> stored;
    try {
        stored = defaults.value(key);
    } catch (const std::exception&) {
        return {};
    }
    if (!stored || !stored->is_object()) return {};
    std::map<std::string, std::string> texts;
    for (const auto& [id, value] : stored->items()) {
        if (!value.is_string()) return {};
        texts.emplace(id, value.get<std::string>());
    }
    return texts;
}

void writeTexts(UserDefaults& defaults, const char* key, const std::map<std::string, std::string>& texts) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [id, text] : texts) object[id] = text;
    try {
        defaults.set(key, object);
    } catch (const std::exception&) {
        // Not reported: the values stay in memory for this run and are written again with
        // the next change.
    }
}

}  // namespace

const std::vector<std::string>& AppMetadataStore::storefronts() {
    static const std::vector<std::string> codes{"us", "gb", "de", "fr", "ca", "au"};
    return codes;
}

AppMetadataStore::AppMetadataStore(const AppModelDependencies& dependencies, NameMask* mask, QThreadPool* pool,
                                   QObject* parent)
    : QObject(parent),
      transport_(dependencies.transport),
      defaults_(dependencies.defaults),
      appStoreBaseURL_(dependencies.appStoreBaseURL),
      mask_(mask),
      pool_(pool) {
    appNames_ = storedTexts(*defaults_, appNamesKey);
    for (const auto& [id, text] : storedTexts(*defaults_, appIconsKey)) {
        if (isValidURLText(text)) appIcons_.emplace(id, QUrl(QString::fromStdString(text)));
    }
    appBundleIds_ = storedTexts(*defaults_, appBundleIdsKey);
}

AppMetadataStore::~AppMetadataStore() { stop(); }

void AppMetadataStore::stop() { lifetimeStop_.request_stop(); }

template <typename Work, typename Apply>
void AppMetadataStore::runInBackground(Work work, Apply apply) {
    runThenApplyOnMainThread(pool_, this, std::move(work), std::move(apply), lifetimeStop_.get_token());
}

void AppMetadataStore::fetchMissing(const std::vector<std::string>& adamIds, std::function<void()> finished) {
    std::set<std::string> wanted;
    for (const std::string& adamId : adamIds) {
        if (appIcons_.count(adamId) == 0 || appBundleIds_.count(adamId) == 0) wanted.insert(adamId);
    }
    if (wanted.empty()) {
        if (finished) finished();
        return;
    }
    auto remaining = std::make_shared<std::size_t>(wanted.size());
    for (const std::string& adamId : wanted) {
        runInBackground(
            [transport = transport_, adamId, baseURL = appStoreBaseURL_, stop = lifetimeStop_.get_token()]() {
                return AppMetadata::lookup(*transport, adamId, storefronts(), baseURL, stop);
            },
            [this, adamId, remaining, finished](std::optional<AppMetadata> metadata) {
                if (metadata) {
                    if (appNames_.count(adamId) == 0) {
                        appNames_.emplace(adamId, metadata->name);
                        emit appNamesChanged();
                    }
                    const QUrl icon(QString::fromStdString(metadata->iconURL));
                    auto known = appIcons_.find(adamId);
                    if (known == appIcons_.end() || known->second != icon) {
                        appIcons_[adamId] = icon;
                        emit appIconsChanged();
                    }
                    if (metadata->bundleId) setBundleId(adamId, *metadata->bundleId);
                }
                if (--*remaining > 0) return;
                writeAppNames();
                writeAppIcons();
                writeAppBundleIds();
                if (finished) finished();
            });
    }
}

void AppMetadataStore::setBundleId(const std::string& adamId, const std::string& bundleId) {
    auto [entry, added] = appBundleIds_.try_emplace(adamId, bundleId);
    if (added || entry->second != bundleId) {
        entry->second = bundleId;
        emit appBundleIdsChanged();
    }
}

void AppMetadataStore::writeAppNames() { writeTexts(*defaults_, appNamesKey, appNames_); }

void AppMetadataStore::writeAppIcons() {
    std::map<std::string, std::string> texts;
    for (const auto& [id, url] : appIcons_) texts.emplace(id, url.toString(QUrl::FullyEncoded).toStdString());
    writeTexts(*defaults_, appIconsKey, texts);
}

void AppMetadataStore::writeAppBundleIds() { writeTexts(*defaults_, appBundleIdsKey, appBundleIds_); }

std::string AppMetadataStore::appName(const std::string& adamId) const {
    auto stored = appNames_.find(adamId);
    const std::string name = stored != appNames_.end() ? stored->second : "App " + adamId;
    return mask_->app(adamId, name);
}

std::optional<QUrl> AppMetadataStore::appIcon(const std::string& adamId) const {
    const auto stored = appIcons_.find(adamId);
    if (stored == appIcons_.end()) return std::nullopt;
    return stored->second;
}

void AppMetadataStore::bundleId(const std::string& adamId,
                                std::function<void(const std::optional<std::string>&)> done) {
    if (auto known = appBundleIds_.find(adamId); known != appBundleIds_.end()) {
        if (done) done(known->second);
        return;
    }
    runInBackground(
        [transport = transport_, adamId, baseURL = appStoreBaseURL_, stop = lifetimeStop_.get_token()]() {
            return AppStoreLookup::bundleId(*transport, adamId, storefronts(), baseURL, stop);
        },
        [this, adamId, done](std::optional<std::string> found) {
            if (found) {
                setBundleId(adamId, *found);
                writeAppBundleIds();
            }
            if (done) done(found);
        });
}

void AppMetadataStore::rememberAppName(const std::string& name, const std::string& adamId) {
    auto stored = appNames_.find(adamId);
    if (stored != appNames_.end() && stored->second == name) return;
    appNames_[adamId] = name;
    emit appNamesChanged();
    writeAppNames();
}

}  // namespace zentor
