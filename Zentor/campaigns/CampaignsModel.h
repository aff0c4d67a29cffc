#pragma once

#include <QObject>

namespace zentor {

// The campaigns of one app, owned by its session. Loads nothing yet.
class CampaignsModel : public QObject {
    Q_OBJECT

public:
    explicit CampaignsModel(QObject* parent = nullptr) : QObject(parent) {}
};

}  // namespace zentor
