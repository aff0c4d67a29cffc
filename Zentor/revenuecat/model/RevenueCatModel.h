#pragma once

#include <memory>

#include <QObject>

#include "Zentor/revenuecat/model/RevenueCatConnection.h"

namespace zentor {

// The RevenueCat connection state of the application. The root model makes exactly one and
// keeps it for its whole life. Until keys and sign-in are kept here, nothing is connected.
class RevenueCatModel : public QObject {
    Q_OBJECT

public:
    explicit RevenueCatModel(QObject* parent = nullptr);

    // What the campaigns of every app read of the connection; it outlives this model's
    // callers by being shared.
    std::shared_ptr<RevenueCatConnection> connection() const { return connection_; }

private:
    std::shared_ptr<RevenueCatConnection> connection_;
};

}  // namespace zentor
