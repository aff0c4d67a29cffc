#pragma once

#include "ZentorCore/platform/BackgroundFileWriter.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The user's settings store: JSON values by key.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;
    virtual std::optional<nlohmann::json> value(const std::string& key) const = 0;
    virtual void set(const std::string& key, const nlohmann::json& value) = 0;
    virtual void remove(const std::string& key) = 0;
    // Waits until every change is stored where it lasts; returns whether it is. A store that
    // writes as it changes has nothing to wait for.
    virtual bool flush() { return true; }
};

// Kept in memory only; for tests and for values that must not outlive the run.
class InMemoryDefaults : public UserDefaults {
public:
    std::optional<nlohmann::json> value(const std::string& key) const override;
    void set(const std::string& key, const nlohmann::json& value) override;
    void remove(const std::string& key) override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, nlohmann::json> values_;
};

// One JSON object in a file. A change is kept in memory, seen by reads at once, and written
// atomically by a background writer, so callers never wait for the disk; a burst of changes
// becomes a few writes. flush() (also run by the destructor) waits for what is pending. A
// file that exists but is not a JSON object is moved aside on load rather than overwritten.
// Launch arguments of the form "-key value" override reads for this run only.
class JsonFileDefaults : public UserDefaults {
public:
    explicit JsonFileDefaults(std::filesystem::path file, std::vector<std::string> arguments = {});
    ~JsonFileDefaults() override;

    // $XDG_CONFIG_HOME/<bundle id>/defaults.json, else ~/.config/<bundle id>/defaults.json.
    static std::filesystem::path standardPath(const std::string& bundleId);

    std::optional<nlohmann::json> value(const std::string& key) const override;
    void set(const std::string& key, const nlohmann::json& value) override;
    void remove(const std::string& key) override;
    bool flush() override;

    const std::filesystem::path& file() const { return file_; }
    // Files written so far.
    std::uint64_t writesDone() const;

private:
    std::string contents() const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    nlohmann::json values_ = nlohmann::json::object();
    std::map<std::string, nlohmann::json> overrides_;
    // Last, so it stops (after writing what is pending) before the values go.
    std::unique_ptr<BackgroundFileWriter> writer_;
};

// "-key value" pairs of a command line. A value that reads as JSON (a number, true, false,
// a quoted text, an array or object) keeps that type; anything else is a text. A key followed
// by another switch, or last, is true.
std::map<std::string, nlohmann::json> argumentOverrides(const std::vector<std::string>& arguments);

}  // namespace zentor
