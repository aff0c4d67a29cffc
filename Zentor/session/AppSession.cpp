#include "Zentor/session/AppSession.h"

#include "Zentor/shell/AppModel.h"

namespace zentor {

AppSession::AppSession(AppKey key, AdsAPIClient client, AppModel* model, QObject* parent)
    : QObject(parent), key_(std::move(key)), client_(std::move(client)), model_(model) {}

}  // namespace zentor
