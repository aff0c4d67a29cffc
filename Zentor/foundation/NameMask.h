#pragma once

#include <QObject>

#include "ZentorCore/platform/LaunchOptions.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/text/MaskKind.h"
#include "ZentorCore/text/NameMaskNumbering.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The Hide Names switch of the application and the one numbering of placeholders behind it.
// While the switch is on, views pass every name they draw through these operations and get a
// stable placeholder ("Campaign 3", "App B"); while it is off they get the name back. Models
// keep the actual names; only drawing masks them. Numbers are never masked.
//
// The masking operations and registerKeys() may be called from any thread; the switch itself
// is set on the main thread. New numbers are written to the user defaults once, a second
// after the first unsaved one, by a single-shot timer on the thread that owns this object.
class NameMask : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    static constexpr const char* enabledKey = "zentorHideNames";
    static constexpr const char* numbersKey = NameMaskNumbering::numbersKey;

    // The switch starts on when the launch asks for hidden names, else from the stored flag
    // (a stored value that is not a Boolean counts as absent, so off). `saveDelay` is the wait
    // of the debounced save; tests shorten it.
    NameMask(std::shared_ptr<UserDefaults> defaults, const LaunchOptions& launch,
             std::chrono::milliseconds saveDelay = NameMaskNumbering::saveDelay, QObject* parent = nullptr);
    ~NameMask() override;

    bool enabled() const { return enabled_.load(); }
    // Stores the flag under "zentorHideNames" and tells observers, only when it changes.
    void setEnabled(bool on);

    // Campaigns and ad groups are keyed by their id when it is present and not 0, else by name.
    std::string campaign(std::optional<std::int64_t> id, const std::string& name);
    std::string adGroup(std::optional<std::int64_t> id, const std::string& name);
    std::string account(std::int64_t id, const std::string& name);
    // `id` is the App Store app id; the label is "App A", "App B", …
    std::string app(const std::string& id, const std::string& name);
    std::string keyword(const std::string& text);
    std::string searchTerm(const std::string& text);
    // "App " and the id, or "App " and its id label ("App ID B") while names are hidden.
    std::string appId(const std::string& id);
    // Any kind, keyed by `key` (or by the name when no key is given).
    std::string name(const std::string& name, MaskKind kind, const std::optional<std::string>& key = std::nullopt);
    // RevenueCat projects and apps are masked even when their name is empty.
    std::string project(const std::string& key, const std::string& name);
    std::string rcApp(const std::string& key, const std::string& name);
    std::string bundle(const std::string& identifier);
    // The id label of a key while names are hidden; nothing otherwise (the caller shows the id).
    std::optional<std::string> idLabel(MaskKind kind, const std::string& key);
    // Free text with every remembered name replaced by its label while names are hidden.
    std::string scrub(const std::string& text);

    // Numbers the keys in list order whether names are hidden or not, so that known lists get
    // numbers that do not depend on which screen draws first.
    void registerKeys(MaskKind kind, const std::vector<std::string>& keys);

    // Runs `operation` with the masker under the lock (it must not call back into this
    // object) and schedules a save when it numbered something new.
    template <typename Operation>
    auto withMasker(Operation&& operation) {
        return numbering_->withMasker(std::forward<Operation>(operation));
    }

signals:
    void enabledChanged(bool enabled);

private:
    void scheduleSave(std::function<void()> task);

    std::shared_ptr<UserDefaults> defaults_;
    std::chrono::milliseconds saveDelay_;
    std::atomic<bool> enabled_{false};
    std::unique_ptr<NameMaskNumbering> numbering_;
};

}  // namespace zentor
