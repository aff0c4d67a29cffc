/*
 * Swaps names for placeholders while the switch is on. A masking call reads the atomic switch
 * first and, when it is off, returns without touching the masker; otherwise it asks the one shared
 * masker for a label, under the numbering's lock. Where a label is numbered by key, the key
 * decides which number a name gets, so callers must pass the same key for the same thing. New
 * numbers are saved later through scheduleSave(), on this object's thread.
 */
#include "Zentor/foundation/NameMask.h"

#include <QMetaObject>
#include <QTimer>

#include "Zentor/foundation/ObservableDefaults.h"
#include "ZentorCore/platform/NumberText.h"

#include <exception>

namespace zentor {

namespace {

// The stored switch; anything but a Boolean counts as absent. (A launch argument
// "-zentorHideNames no" reads as the text "no" through the defaults' argument overrides; the
// launch options already decided about it.)
bool storedEnabled(const UserDefaults& defaults) {
    // A store that throws on reading counts as off, so the constructor can still finish. The type
    // is tested before get<bool>(), which throws for a value of another type.
    try {
        std::optional<nlohmann::json> stored = defaults.value(NameMask::enabledKey);
        return stored && stored->is_boolean() && stored->get<bool>();
    } catch (const std::exception&) {
        return false;
    }
}

// An id of 42 gives the key "42" whatever the name is, so a renamed campaign keeps its number.
// With no id, or 0, the name is the key, and two things of the same kind and name share a label.
std::string numberedKey(std::optional<std::int64_t> id, const std::string& name) {
    if (id && *id != 0) return formatInt(*id);
    return name;
}

}  // namespace

NameMask::NameMask(std::shared_ptr<UserDefaults> defaults, const LaunchOptions& launch,
                   std::chrono::milliseconds saveDelay, QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)), saveDelay_(saveDelay) {
    // A launch that asks for hidden names turns the switch on for this run without writing the
    // stored flag.
    enabled_.store(launch.hideNames || storedEnabled(*defaults_));
    // The delay the numbering passes is ignored in favour of saveDelay_, which the constructor's
    // caller can choose. numbering_ is declared after defaults_ and so is destroyed first, while
    // this object still holds the store.
    numbering_ = std::make_unique<NameMaskNumbering>(
        *defaults_, [this](std::chrono::milliseconds, std::function<void()> task) { scheduleSave(std::move(task)); });
}

NameMask::~NameMask() = default;

void NameMask::setEnabled(bool on) {
    if (on == enabled_.load()) return;
    // Set before the signal, so that a receiver which redraws at once already reads the new state.
    // The write comes last, and its failure undoes neither.
    enabled_.store(on);
    emit enabledChanged(on);
    try {
        defaults_->set(enabledKey, on);
    } catch (const std::exception&) {
        // Not reported: the switch still works for this run.
    }
}

// Called on this object's own thread, the lambda runs at once; from another thread it is queued to
// this one, whose event loop must be running. With `this` as the timer's context, a save still
// waiting when the object goes is not run.
void NameMask::scheduleSave(std::function<void()> task) {
    // Masking may happen on any thread; the timer runs on this object's thread.
    QMetaObject::invokeMethod(
        this, [this, task = std::move(task)] { QTimer::singleShot(saveDelay_, this, task); }, Qt::AutoConnection);
}

std::string NameMask::campaign(std::optional<std::int64_t> id, const std::string& name) {
    if (!enabled() || name.empty()) return name;
    const std::string key = numberedKey(id, name);
    return withMasker([&](NameMasker& masker) { return masker.label(MaskKind::campaign, key, name); });
}

std::string NameMask::adGroup(std::optional<std::int64_t> id, const std::string& name) {
    if (!enabled() || name.empty()) return name;
    const std::string key = numberedKey(id, name);
    return withMasker([&](NameMasker& masker) { return masker.label(MaskKind::adGroup, key, name); });
}

std::string NameMask::account(std::int64_t id, const std::string& name) {
    if (!enabled() || name.empty()) return name;
    const std::string key = formatInt(id);
    return withMasker([&](NameMasker& masker) { return masker.label(MaskKind::account, key, name); });
}

std::string NameMask::app(const std::string& id, const std::string& name) {
    if (!enabled() || name.empty()) return name;
    return withMasker([&](NameMasker& masker) { return masker.label(MaskKind::app, id, name); });
}

// The text is both key and name, as there is no id to number it by. Another spelling is therefore
// another key.
std::string NameMask::keyword(const std::string& text) {
    if (!enabled() || text.empty()) return text;
    return withMasker([&](NameMasker& masker) { return masker.label(MaskKind::keyword, text, text); });
}

std::string NameMask::searchTerm(const std::string& text) {
    if (!enabled() || text.empty()) return text;
    return withMasker([&](NameMasker& masker) { return masker.label(MaskKind::searchTerm, text, text); });
}

std::string NameMask::appId(const std::string& id) {
    if (!enabled()) return "App " + id;
    // The masker's id label lacks the prefix: "ID B" becomes "App ID B".
    return "App " + withMasker([&](NameMasker& masker) { return masker.idLabel(MaskKind::app, id); });
}

std::string NameMask::name(const std::string& name, MaskKind kind, const std::optional<std::string>& key) {
    if (!enabled() || name.empty()) return name;
    // A key that is given but empty still counts as a key; only an absent one falls back to the
    // name.
    const std::string& numbered = key ? *key : name;
    return withMasker([&](NameMasker& masker) { return masker.label(kind, numbered, name); });
}

std::string NameMask::project(const std::string& key, const std::string& name) {
    // No test for an empty name here, unlike campaign(): an unnamed project still gets a label
    // through its key.
    if (!enabled()) return name;
    return withMasker([&](NameMasker& masker) { return masker.label(MaskKind::project, key, name); });
}

std::string NameMask::rcApp(const std::string& key, const std::string& name) {
    if (!enabled()) return name;
    return withMasker([&](NameMasker& masker) { return masker.label(MaskKind::rcApp, key, name); });
}

std::string NameMask::bundle(const std::string& identifier) {
    if (!enabled() || identifier.empty()) return identifier;
    return withMasker([&](NameMasker& masker) { return masker.bundleLabel(identifier); });
}

std::optional<std::string> NameMask::idLabel(MaskKind kind, const std::string& key) {
    if (!enabled()) return std::nullopt;
    return withMasker([&](NameMasker& masker) { return masker.idLabel(kind, key); });
}

std::string NameMask::scrub(const std::string& text) {
    if (!enabled() || text.empty()) return text;
    return withMasker([&](NameMasker& masker) { return masker.scrub(text); });
}

void NameMask::registerKeys(MaskKind kind, const std::vector<std::string>& keys) {
    numbering_->registerKeys(kind, keys);
}

}  // namespace zentor
