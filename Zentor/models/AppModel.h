#pragma once

#include <QObject>

#include "Zentor/models/AppModelDependencies.h"

#include <memory>

class QThreadPool;

namespace zentor {

class AppAccounts;
class AppMetadataStore;
class RevenueCatModel;
class SessionRegistry;

// The root model of the application, the owner of its parts: the Apple Ads credentials and
// ad accounts (accounts()), the App Store names, icons and bundle identifiers of the apps
// (metadata()), one session per app and the selection (sessions()) and the RevenueCat
// connection model (revenueCat()). It holds the test-mode flag itself. Views connect to the
// part they read.
//
// It lives on the main thread. On quit and when it goes away every part stops: transfers in
// flight are cancelled and their results dropped.
class AppModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dryRun READ dryRun WRITE setDryRun NOTIFY dryRunChanged)

public:
    // Reads the stored app names, icons and bundle identifiers; starts nothing.
    explicit AppModel(AppModelDependencies dependencies, QObject* parent = nullptr);
    ~AppModel() override;

    AppAccounts* accounts() const { return accounts_; }
    AppMetadataStore* metadata() const { return metadata_; }
    SessionRegistry* sessions() const { return sessions_; }
    RevenueCatModel* revenueCat() const { return revenueCat_; }

    const LaunchOptions& launch() const { return launch_; }
    const std::shared_ptr<UserDefaults>& defaults() const { return deps_.defaults; }
    NameMask& nameMask() const { return *mask_; }
    NotesModel* notes() const { return deps_.notes; }
    AppIconSource* iconLoader() const { return deps_.icons; }

    // Test mode: bid changes and creations are simulated. Starts from the launch option and
    // is never stored.
    bool dryRun() const { return dryRun_; }
    void setDryRun(bool on);

signals:
    void dryRunChanged(bool on);

private:
    // Cancels every transfer in flight and drops every result still to come; on quit and when
    // the model goes away.
    void stopWork();

    AppModelDependencies deps_;
    LaunchOptions launch_;
    NameMask* mask_ = nullptr;
    QThreadPool* pool_ = nullptr;
    std::unique_ptr<QThreadPool> ownPool_;
    std::unique_ptr<NameMask> ownMask_;

    RevenueCatModel* revenueCat_ = nullptr;
    AppAccounts* accounts_ = nullptr;
    AppMetadataStore* metadata_ = nullptr;
    SessionRegistry* sessions_ = nullptr;
    bool dryRun_ = false;
};

}  // namespace zentor
