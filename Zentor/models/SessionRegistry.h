#pragma once

#include <QObject>

#include "Zentor/foundation/AppKey.h"
#include "Zentor/models/AppModelDependencies.h"

#include <map>
#include <memory>
#include <optional>

class QThreadPool;

namespace zentor {

class AppAccounts;
class AppModel;
class AppSession;
class BidHistoryRegistry;

// One session per app, made on first use with a client of the current credentials, and the
// app chosen in the sidebar. Sessions of one app in several accounts share the app's one bid
// history. All are dropped together when the credentials are replaced.
//
// It lives on the main thread and owns its sessions.
class SessionRegistry : public QObject {
    Q_OBJECT

public:
    // `model` is handed to every session; `accounts` gives their clients. Both, `mask` and
    // `pool` are kept alive by the caller longer than the registry.
    SessionRegistry(AppModel* model, const AppAccounts& accounts, const AppModelDependencies& dependencies,
                    NameMask* mask, QThreadPool* pool, QObject* parent = nullptr);
    ~SessionRegistry() override;

    // The sessions made so far.
    const std::map<AppKey, AppSession*>& all() const { return sessions_; }
    // The session of an app, made on first use; null without credentials.
    AppSession* session(const AppKey& key);

    // The app chosen in the sidebar.
    const std::optional<AppKey>& selection() const { return selection_; }
    void setSelection(const std::optional<AppKey>& key);

    // Drops every session, then the selection.
    void dropAll();

signals:
    void sessionsChanged();
    void selectionChanged();

private:
    AppModel* model_ = nullptr;
    const AppAccounts& accounts_;
    std::shared_ptr<RankCheckService> rankService_;
    std::shared_ptr<UserDefaults> defaults_;
    Clock clock_;
    NotesModel* notes_ = nullptr;
    NameMask* mask_ = nullptr;
    QThreadPool* pool_ = nullptr;
    // Each app's one bid history, shared by the sessions of the app in every account.
    std::unique_ptr<BidHistoryRegistry> bidHistories_;

    std::map<AppKey, AppSession*> sessions_;
    std::optional<AppKey> selection_;
};

}  // namespace zentor
