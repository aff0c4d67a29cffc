#pragma once

#include "ZentorCore/api/KeychainShim.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zentor::test {

// A keychain in memory that records every call ("copy api-credentials.v2", "add api-credentials",
// ...) and can be told to answer a given status for one operation on one account.
class InMemoryKeychain : public KeychainShim {
public:
    KeychainCopyResult copy(const std::string& service, const std::string& account) override {
        calls.push_back("copy " + account);
        if (auto forced = forcedStatus("copy", account)) return {*forced, std::nullopt};
        auto it = items.find({service, account});
        if (it == items.end()) return {KeychainStatus::itemNotFound, std::nullopt};
        return {KeychainStatus::success, it->second};
    }

    std::int32_t add(const std::string& service, const std::string& account, const Bytes& data) override {
        calls.push_back("add " + account);
        if (auto forced = forcedStatus("add", account)) return *forced;
        if (items.count({service, account}) != 0) return KeychainStatus::duplicateItem;
        items[{service, account}] = data;
        return KeychainStatus::success;
    }

    std::int32_t update(const std::string& service, const std::string& account, const Bytes& data) override {
        calls.push_back("update " + account);
        if (auto forced = forcedStatus("update", account)) return *forced;
        auto it = items.find({service, account});
        if (it == items.end()) return KeychainStatus::itemNotFound;
        it->second = data;
        return KeychainStatus::success;
    }

    std::int32_t remove(const std::string& service, const std::string& account) override {
        calls.push_back("delete " + account);
        if (auto forced = forcedStatus("delete", account)) return *forced;
        return items.erase({service, account}) == 1 ? KeychainStatus::success : KeychainStatus::itemNotFound;
    }

    // From now on `operation` ("copy", "add", "update", "delete") on `account` answers `status`
    // without touching the items (a forced copy status of 0 answers without bytes).
    void force(const std::string& operation, const std::string& account, std::int32_t status) {
        forced[{operation, account}] = status;
    }

    std::map<std::pair<std::string, std::string>, Bytes> items;  // (service, account) -> bytes
    std::vector<std::string> calls;

private:
    std::optional<std::int32_t> forcedStatus(const std::string& operation, const std::string& account) const {
        auto it = forced.find({operation, account});
        if (it == forced.end()) return std::nullopt;
        return it->second;
    }

    std::map<std::pair<std::string, std::string>, std::int32_t> forced;
};

}  // namespace zentor::test
