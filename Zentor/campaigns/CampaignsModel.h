#pragma once

#include <functional>

#include <QObject>

#include "ZentorCore/drill/DrillRoute.h"
#include "ZentorCore/drill/NavHistory.h"

namespace zentor {

// The campaigns of one app, owned by its session. Loads nothing yet; it keeps the open drill
// screens and their back and forward history.
class CampaignsModel : public QObject {
    Q_OBJECT

public:
    explicit CampaignsModel(QObject* parent = nullptr) : QObject(parent) {}

    const NavHistory<DrillRoute>& nav() const { return nav_; }
    // Changes the history in place as one change; observers hear of it when it differs.
    void changeNav(const std::function<void(NavHistory<DrillRoute>&)>& change) {
        const NavHistory<DrillRoute> before = nav_;
        change(nav_);
        if (!(nav_ == before)) emit navChanged();
    }
    // Opens a drill screen below the open ones.
    void open(const DrillRoute& route) {
        changeNav([&route](NavHistory<DrillRoute>& nav) { nav.push(route); });
    }

signals:
    void navChanged();

private:
    NavHistory<DrillRoute> nav_;
};

}  // namespace zentor
