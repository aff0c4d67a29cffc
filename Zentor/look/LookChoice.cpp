/*
 * Holds one look in step with a shared settings store. A change signal for the look's key leads to
 * a fresh read, and listeners are told only when the result differs from the look held.
 */
#include "Zentor/look/LookChoice.h"

#include <exception>

namespace zentor {

LookChoice::LookChoice(std::shared_ptr<ObservableDefaults> defaults, QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)) {
    look_ = AppLooks::fromStored(AppLooks::storedChoice(*defaults_));
    QObject::connect(defaults_.get(), &ObservableDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(AppLooks::choiceKey)) reread();
    });
}

void LookChoice::choose(AppLook look) {
    // Anything but bold, classic included, is stored as calm.
    const AppLook chosen = look == AppLook::bold ? AppLook::bold : AppLook::calm;
    try {
        defaults_->set(AppLooks::choiceKey, AppLooks::rawValue(chosen));
    } catch (const std::exception&) {
        // The file could not be written; the look still changes for this run.
    }
    reread();
    // Still different after the reread, as when the write failed: the choice is then applied
    // directly.
    if (look_ != chosen) {
        look_ = chosen;
        emit lookChanged(look_);
    }
}

void LookChoice::reread() {
    const AppLook now = AppLooks::fromStored(AppLooks::storedChoice(*defaults_));
    if (now == look_) return;
    look_ = now;
    emit lookChanged(look_);
}

}  // namespace zentor
