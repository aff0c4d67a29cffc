#pragma once

#include <QObject>
#include <QPointer>

#include "Zentor/shell/AppKey.h"
#include "ZentorCore/api/AdsAPIClient.h"

namespace zentor {

class AppModel;

// The session of one promoted app of one ad account: it runs and keeps that app's rank
// check and everything shown about the app. The root model makes one per AppKey and owns it;
// the session refers back to the model without owning it.
class AppSession : public QObject {
    Q_OBJECT

public:
    AppSession(AppKey key, AdsAPIClient client, AppModel* model, QObject* parent = nullptr);

    const AppKey& key() const { return key_; }
    // The client of the key's ad account.
    const AdsAPIClient& client() const { return client_; }
    // Null once the model is gone.
    AppModel* model() const { return model_.data(); }

private:
    AppKey key_;
    AdsAPIClient client_;
    QPointer<AppModel> model_;
};

}  // namespace zentor
