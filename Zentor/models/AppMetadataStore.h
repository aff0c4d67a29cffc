#pragma once

#include <QObject>
#include <QUrl>

#include "Zentor/models/AppModelDependencies.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class QThreadPool;

namespace zentor {

// What the App Store tells about the promoted apps, kept across runs: App Store app id to
// name, icon address and bundle identifier ("appNames", "appIcons" and "appBundleIds" in the
// user defaults). Missing entries are asked of the App Store's lookup service, storefront by
// storefront; a name learned from a rank check wins over the App Store's.
//
// It lives on the main thread; lookups run on the worker pool and their results are dropped
// once the store is stopped or gone. Each map has its own change signal.
class AppMetadataStore : public QObject {
    Q_OBJECT

public:
    // The storefronts asked about an app, in this order.
    static const std::vector<std::string>& storefronts();

    // Reads the stored names, icons and bundle identifiers; starts nothing. `mask` and `pool`
    // are kept alive by the caller longer than the store.
    AppMetadataStore(const AppModelDependencies& dependencies, NameMask* mask, QThreadPool* pool,
                     QObject* parent = nullptr);
    ~AppMetadataStore() override;

    const std::map<std::string, std::string>& appNames() const { return appNames_; }
    const std::map<std::string, QUrl>& appIcons() const { return appIcons_; }
    const std::map<std::string, std::string>& appBundleIds() const { return appBundleIds_; }

    // The stored name, else "App " and the id; masked while names are hidden.
    std::string appName(const std::string& adamId) const;
    // The stored icon address of the app, if any.
    std::optional<QUrl> appIcon(const std::string& adamId) const;
    // The stored bundle identifier, else the App Store's (then stored); nothing when no
    // storefront knows one. `done` runs on the main thread.
    void bundleId(const std::string& adamId, std::function<void(const std::optional<std::string>&)> done);
    // A name learned from a rank check; it wins over the App Store's name.
    void rememberAppName(const std::string& name, const std::string& adamId);
    // Looks up, all at once, the apps among `adamIds` that lack an icon or a bundle identifier;
    // keeps a name only where none is known. Writes the three maps once every lookup has
    // ended, then calls `finished` on the main thread.
    void fetchMissing(const std::vector<std::string>& adamIds, std::function<void()> finished);

    // Cancels the lookups in flight and drops their results; on quit and when the root model
    // goes away.
    void stop();

signals:
    void appNamesChanged();
    void appIconsChanged();
    void appBundleIdsChanged();

private:
    template <typename Work, typename Apply>
    void runInBackground(Work work, Apply apply);
    void setBundleId(const std::string& adamId, const std::string& bundleId);
    void writeAppNames();
    void writeAppIcons();
    void writeAppBundleIds();

    std::shared_ptr<HTTPTransport> transport_;
    std::shared_ptr<UserDefaults> defaults_;
    std::string appStoreBaseURL_;
    NameMask* mask_ = nullptr;
    QThreadPool* pool_ = nullptr;

    std::map<std::string, std::string> appNames_;
    std::map<std::string, QUrl> appIcons_;
    std::map<std::string, std::string> appBundleIds_;

    std::stop_source lifetimeStop_;
};

}  // namespace zentor
