#pragma once

#include <QObject>

#include "ZentorCore/revenuecat/RevenueCatChoice.h"
#include "ZentorCore/revenuecat/RevenueCatDirectory.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zentor {

class RevenueCatAccess;
class UserDefaults;

// What the RevenueCat connection reaches and what the user chose of it: the directory of
// RevenueCat projects and apps, and the mapping of promoted apps to RevenueCat apps, kept under
// "revenueCatMapping" in the defaults. The campaigns' revenue join reads both; the settings'
// app list and the mapping sheet show them.
//
// Only RevenueCatAccess builds or drops the directory, as the connection changes; the mapping
// is the user's. Lives on the main thread. Setters tell observers only about a change.
class RevenueCatCatalog : public QObject {
    Q_OBJECT

public:
    static constexpr const char* mappingKey = "revenueCatMapping";

    // Reads the mapping from `defaults`.
    explicit RevenueCatCatalog(std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr);

    const std::optional<RevenueCatDirectory>& directory() const { return directory_; }
    // App Store app id -> stored form of its choice.
    const std::map<std::string, std::string>& choices() const { return choices_; }
    // Goes up by one whenever the connection, the directory or the mapping changed in a way
    // the campaigns' revenue must follow.
    std::int64_t revision() const { return revision_; }

    // The saved choice of an app; automatic without one.
    RevenueCatChoice choice(const std::string& adamId) const;
    // Saves the mapping of one app (automatic removes it).
    void setChoice(const RevenueCatChoice& choice, const std::string& adamId);

    // Lower-cased bundle identifier -> app name, from "appNames" and "appBundleIds".
    static std::map<std::string, std::string> nameHints(const UserDefaults& defaults);

signals:
    void directoryChanged();
    void choicesChanged();
    void revisionChanged(std::int64_t revision);

private:
    // The connection's side: what its changes do to the directory and the mapping.
    friend class RevenueCatAccess;

    void setDirectory(std::optional<RevenueCatDirectory> directory);
    // Stores a directory just built, with the name hints of now.
    void storeBuilt(RevenueCatDirectory directory);
    // Takes up the name hints of now when they differ from the directory's.
    void followNameHints();
    // Forgets every choice, in memory and in the defaults.
    void forgetMapping();
    void bumpRevision();

    void setChoices(std::map<std::string, std::string> choices);
    void writeChoices();

    std::shared_ptr<UserDefaults> defaults_;
    std::optional<RevenueCatDirectory> directory_;
    std::map<std::string, std::string> choices_;
    std::int64_t revision_ = 0;
};

}  // namespace zentor
