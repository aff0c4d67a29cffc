#pragma once

#include <QObject>

namespace zentor {

// The RevenueCat connection state of the application. The root model makes exactly one and
// keeps it for its whole life.
class RevenueCatModel : public QObject {
    Q_OBJECT

public:
    explicit RevenueCatModel(QObject* parent = nullptr);
};

}  // namespace zentor
