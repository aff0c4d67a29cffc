#include "ZentorCore/platform/UserDefaults.h"

#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/Folders.h"

#include <cctype>
#include <cstdlib>

namespace zentor {

std::optional<nlohmann::json> InMemoryDefaults::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void InMemoryDefaults::set(const std::string& key, const nlohmann::json& value) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
}

void InMemoryDefaults::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    values_.erase(key);
}

namespace {

// "-name" or "--name"; "-1" is a negative number, the value of the switch before it.
bool isSwitch(const std::string& argument) {
    return argument.size() >= 2 && argument[0] == '-' && !std::isdigit(static_cast<unsigned char>(argument[1]));
}

}  // namespace

std::map<std::string, nlohmann::json> argumentOverrides(const std::vector<std::string>& arguments) {
    std::map<std::string, nlohmann::json> out;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (!isSwitch(name) || name[1] == '-') continue;
        // Followed by another switch or by nothing, a switch stands on its own.
        if (i + 1 == arguments.size() || isSwitch(arguments[i + 1])) {
            out[name.substr(1)] = true;
            continue;
        }
        const std::string& text = arguments[i + 1];
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        out[name.substr(1)] = parsed.is_discarded() ? nlohmann::json(text) : parsed;
        ++i;
    }
    return out;
}

JsonFileDefaults::JsonFileDefaults(std::filesystem::path file, std::vector<std::string> arguments)
    : file_(std::move(file)),
      overrides_(argumentOverrides(arguments)),
      writer_(std::make_unique<BackgroundFileWriter>(file_, [this] { return contents(); })) {
    std::optional<std::string> text;
    try {
        text = readFileIfExists(file_);
    } catch (const FileError&) {
        text = std::nullopt;
    }
    if (!text) return;
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_object()) {
        values_ = std::move(parsed);
    } else {
        try {
            moveAside(file_);
        } catch (const FileError&) {
            // Keep going with empty settings; a write that fails later is logged and retried.
        }
    }
}

std::filesystem::path JsonFileDefaults::standardPath(const std::string& bundleId) {
    return configHome() / bundleId / "defaults.json";
}

std::optional<nlohmann::json> JsonFileDefaults::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return *it;
}

JsonFileDefaults::~JsonFileDefaults() { writer_.reset(); }

void JsonFileDefaults::set(const std::string& key, const nlohmann::json& value) {
    {
        std::lock_guard lock(mutex_);
        values_[key] = value;
    }
    writer_->changed();
}

void JsonFileDefaults::remove(const std::string& key) {
    bool removed = false;
    {
        std::lock_guard lock(mutex_);
        removed = values_.erase(key) > 0;
    }
    if (removed) writer_->changed();
}

bool JsonFileDefaults::flush() { return writer_->flush(); }

std::uint64_t JsonFileDefaults::writesDone() const { return writer_->writesDone(); }

std::string JsonFileDefaults::contents() const {
    std::lock_guard lock(mutex_);
    return values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace zentor
