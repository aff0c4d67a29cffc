#pragma once

#include <QObject>
#include <QString>

#include "ZentorCore/platform/UserDefaults.h"

#include <memory>
#include <optional>
#include <string>

namespace zentor {

// The user defaults as the views observe them: a UserDefaults over another store that tells
// which key changed. Every write reaches the store; a key is reported only when what it reads
// as has changed (so not when an equal value is written, nor under a launch override).
// Usable from any thread; the signal reaches receivers on their own threads.
class ObservableDefaults : public QObject, public UserDefaults {
    Q_OBJECT

public:
    explicit ObservableDefaults(std::shared_ptr<UserDefaults> store, QObject* parent = nullptr);

    // The application's store: the defaults file of the bundle identifier, with this
    // launch's "-key value" arguments as read overrides. Made on first use.
    static std::shared_ptr<ObservableDefaults> standard();

    std::optional<nlohmann::json> value(const std::string& key) const override;
    void set(const std::string& key, const nlohmann::json& value) override;
    void remove(const std::string& key) override;
    bool flush() override;

    const std::shared_ptr<UserDefaults>& store() const { return store_; }

signals:
    void changed(const QString& key);

private:
    std::shared_ptr<UserDefaults> store_;
};

}  // namespace zentor
