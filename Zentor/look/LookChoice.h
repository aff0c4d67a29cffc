#pragma once

#include <QObject>

#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/look/AppLook.h"

#include <memory>

namespace zentor {

// The chosen look as the windows see it: the stored "zentorLookChoice" read through
// AppLooks::fromStored, followed as it changes (from the Look menu, the settings or anywhere
// else that writes the key).
class LookChoice : public QObject {
    Q_OBJECT

public:
    explicit LookChoice(std::shared_ptr<ObservableDefaults> defaults, QObject* parent = nullptr);

    AppLook look() const { return look_; }
    // Stores "calm" or "bold"; the classic look cannot be chosen.
    void choose(AppLook look);

    const std::shared_ptr<ObservableDefaults>& defaults() const { return defaults_; }

signals:
    void lookChanged(zentor::AppLook look);

private:
    void reread();

    std::shared_ptr<ObservableDefaults> defaults_;
    AppLook look_ = AppLook::calm;
};

}  // namespace zentor
