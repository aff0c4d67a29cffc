/*
 * Wraps another store and passes each call on to it, adding a signal for writes that change what a
 * key reads as. Both writing methods work alike: read the key, write, read it again and compare.
 */
#include "Zentor/foundation/ObservableDefaults.h"

#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/platform/LaunchOptions.h"

namespace zentor {

ObservableDefaults::ObservableDefaults(std::shared_ptr<UserDefaults> store, QObject* parent)
    : QObject(parent), store_(std::move(store)) {}

std::shared_ptr<ObservableDefaults> ObservableDefaults::standard() {
    // Made once and kept until the process ends (never destroyed after the application object).
    static ObservableDefaults* const instance = new ObservableDefaults(std::make_shared<JsonFileDefaults>(
        JsonFileDefaults::standardPath(BundleInfo::current().identifier), processArguments()));
    // The deleter does nothing, so dropping the last pointer a caller holds leaves the shared
    // instance alive.
    return std::shared_ptr<ObservableDefaults>(instance, [](ObservableDefaults*) {});
}

std::optional<nlohmann::json> ObservableDefaults::value(const std::string& key) const { return store_->value(key); }

void ObservableDefaults::set(const std::string& key, const nlohmann::json& value) {
    const std::optional<nlohmann::json> before = store_->value(key);
    store_->set(key, value);
    // Compared with a second read, not with `value`: if a launch argument fixes the key at "no",
    // both reads give "no" and nothing is emitted. A first write to an absent key goes from no
    // value to one and is reported.
    if (store_->value(key) != before) emit changed(QString::fromStdString(key));
}

void ObservableDefaults::remove(const std::string& key) {
    const std::optional<nlohmann::json> before = store_->value(key);
    store_->remove(key);
    if (store_->value(key) != before) emit changed(QString::fromStdString(key));
}

bool ObservableDefaults::flush() { return store_->flush(); }

}  // namespace zentor
