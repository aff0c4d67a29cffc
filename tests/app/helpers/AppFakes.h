#pragma once

#include "ZentorCore/api/Credentials.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace zentor::test {

// A door worker threads wait at until the test opens it. The wait is bounded so that a
// broken test fails instead of hanging; `waited()` tells whether it was opened in time.
class Gate {
public:
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    bool wait(std::chrono::seconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        return changed_.wait_for(lock, limit, [this] { return open_; });
    }
    int waiting() const {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int waiting_ = 0;
};

// A credential store in memory. Each operation first runs its hook (which may block on a
// Gate or throw the error a test wants), then acts on `stored`. Safe from any thread.
class FakeCredentialStore : public WritableCredentialStore {
public:
    Credentials load() override {
        std::function<void()> hook;
        {
            std::lock_guard lock(mutex_);
            ++loads_;
            hook = beforeLoad_;
        }
        if (hook) hook();
        std::lock_guard lock(mutex_);
        if (!stored_) throw CredentialError::notStored();
        return *stored_;
    }
    void save(const Credentials& credentials) override {
        std::function<void()> hook;
        {
            std::lock_guard lock(mutex_);
            hook = beforeSave_;
        }
        if (hook) hook();
        std::lock_guard lock(mutex_);
        stored_ = credentials;
    }
    void remove() override {
        std::function<void()> hook;
        {
            std::lock_guard lock(mutex_);
            hook = beforeRemove_;
        }
        if (hook) hook();
        std::lock_guard lock(mutex_);
        stored_.reset();
    }

    void setStored(std::optional<Credentials> credentials) {
        std::lock_guard lock(mutex_);
        stored_ = std::move(credentials);
    }
    std::optional<Credentials> stored() const {
        std::lock_guard lock(mutex_);
        return stored_;
    }
    void setBeforeLoad(std::function<void()> hook) {
        std::lock_guard lock(mutex_);
        beforeLoad_ = std::move(hook);
    }
    void setBeforeSave(std::function<void()> hook) {
        std::lock_guard lock(mutex_);
        beforeSave_ = std::move(hook);
    }
    void setBeforeRemove(std::function<void()> hook) {
        std::lock_guard lock(mutex_);
        beforeRemove_ = std::move(hook);
    }
    int loads() const {
        std::lock_guard lock(mutex_);
        return loads_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<Credentials> stored_;
    std::function<void()> beforeLoad_;
    std::function<void()> beforeSave_;
    std::function<void()> beforeRemove_;
    int loads_ = 0;
};

// In-memory defaults that count the writes of each key.
class CountingDefaults : public InMemoryDefaults {
public:
    void set(const std::string& key, const nlohmann::json& value) override {
        {
            std::lock_guard lock(mutex_);
            ++writes_[key];
        }
        InMemoryDefaults::set(key, value);
    }
    int writes(const std::string& key) const {
        std::lock_guard lock(mutex_);
        auto it = writes_.find(key);
        return it == writes_.end() ? 0 : it->second;
    }
    // The writes of every key.
    int total() const {
        std::lock_guard lock(mutex_);
        int sum = 0;
        for (const auto& [key, count] : writes_) sum += count;
        return sum;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, int> writes_;
};

}  // namespace zentor::test
