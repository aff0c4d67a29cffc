/*
 * Holds the built directory and the stored choice for each app id, and tells observers when either
 * changes. A new directory comes in through storeBuilt(), which attaches app names read from the
 * defaults; followNameHints() renews those names later without a rebuild. Choices are loaded once
 * at construction, changed in memory and then written back whole. The revision is a separate
 * counter that signals on every bump, even when nothing else changed.
 */
#include "Zentor/revenuecat/model/RevenueCatCatalog.h"

#include "Zentor/foundation/AssignIfChanged.h"
#include "ZentorCore/platform/JSONText.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/platform/UserDefaults.h"

namespace zentor {

namespace {

std::map<std::string, std::string> storedTexts(const UserDefaults& defaults, const char* key) {
    std::map<std::string, std::string> texts;
    const std::optional<Json> stored = defaults.value(key);
    if (!stored || !stored->is_object()) return texts;
    for (const auto& [id, value] : stored->items()) {
        // One value that is not text voids the whole map: {"1": "a", "2": 5} gives an empty
        // result, not just "1".
        if (!value.is_string()) return {};
        texts.emplace(id, value.get<std::string>());
    }
    return texts;
}

}  // namespace

RevenueCatCatalog::RevenueCatCatalog(std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)) {
    // From here on defaults_ is never null, so the other methods use it unchecked.
    if (!defaults_) defaults_ = std::make_shared<InMemoryDefaults>();
    choices_ = storedTexts(*defaults_, mappingKey);
}

std::map<std::string, std::string> RevenueCatCatalog::nameHints(const UserDefaults& defaults) {
    const auto names = storedTexts(defaults, "appNames");
    std::map<std::string, std::string> hints;
    // Joins the two maps on the app id: "10" named "Notes" with bundle id "com.Acme.Notes" gives
    // "com.acme.notes" to "Notes". An id without a name is skipped.
    for (const auto& [adamId, bundleId] : storedTexts(defaults, "appBundleIds")) {
        auto name = names.find(adamId);
        if (name != names.end()) hints.insert_or_assign(asciiLowercased(bundleId), name->second);
    }
    return hints;
}

// ----- The directory -----

void RevenueCatCatalog::setDirectory(std::optional<RevenueCatDirectory> directory) {
    if (assignIfChanged(directory_, std::move(directory))) emit directoryChanged();
}

void RevenueCatCatalog::storeBuilt(RevenueCatDirectory directory) {
    directory.nameHints = nameHints(*defaults_);
    setDirectory(std::move(directory));
}

void RevenueCatCatalog::followNameHints() {
    if (!directory_) return;
    std::map<std::string, std::string> hints = nameHints(*defaults_);
    if (hints == directory_->nameHints) return;
    // Changed on a copy, because setDirectory() compares old with new and signals only a
    // difference.
    RevenueCatDirectory renamed = *directory_;
    renamed.nameHints = std::move(hints);
    setDirectory(std::move(renamed));
}

void RevenueCatCatalog::bumpRevision() {
    ++revision_;
    emit revisionChanged(revision_);
}

// ----- The mapping -----

RevenueCatChoice RevenueCatCatalog::choice(const std::string& adamId) const {
    auto stored = choices_.find(adamId);
    if (stored == choices_.end()) return RevenueCatChoice::automatic();
    return RevenueCatChoice::fromStored(stored->second);
}

void RevenueCatCatalog::setChoice(const RevenueCatChoice& choice, const std::string& adamId) {
    std::map<std::string, std::string> choices = choices_;
    // A choice with no stored form is erased, and choice() then answers automatic for that id.
    if (const std::optional<std::string> stored = choice.stored())
        choices.insert_or_assign(adamId, *stored);
    else
        choices.erase(adamId);
    setChoices(std::move(choices));
    writeChoices();
    bumpRevision();
}

// Does not bump the revision; disconnect() does so once all its changes are made.
void RevenueCatCatalog::forgetMapping() {
    setChoices({});
    defaults_->remove(mappingKey);
}

void RevenueCatCatalog::setChoices(std::map<std::string, std::string> choices) {
    if (assignIfChanged(choices_, std::move(choices))) emit choicesChanged();
}

void RevenueCatCatalog::writeChoices() {
    Json object = Json::object();
    for (const auto& [id, stored] : choices_) object[id] = stored;
    defaults_->set(mappingKey, object);
}

}  // namespace zentor
