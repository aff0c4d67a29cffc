#pragma once

#include "ZentorCore/rank/ZentorService.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zentor {

// One ad account as the root model lists it, with how far loading its promoted apps got.
struct AccountItem {
    class State {
    public:
        enum class Kind { ready, failed, loading, noAccess };

        // The account's promoted apps, in the order ZentorService::appEntries gives them.
        static State ready(std::vector<AppEntry> entries) { return State(Kind::ready, std::move(entries), {}); }
        // Loading the account's campaigns failed; `message` is the error's sentence.
        static State failed(std::string message) { return State(Kind::failed, {}, std::move(message)); }
        static State loading() { return State(Kind::loading, {}, {}); }
        // The API refused the account's campaigns with status 403.
        static State noAccess() { return State(Kind::noAccess, {}, {}); }

        Kind kind() const { return kind_; }
        const std::vector<AppEntry>& entries() const { return entries_; }  // ready only
        const std::string& message() const { return message_; }            // failed only

        friend bool operator==(const State&, const State&) = default;

    private:
        State(Kind kind, std::vector<AppEntry> entries, std::string message)
            : kind_(kind), entries_(std::move(entries)), message_(std::move(message)) {}
        Kind kind_ = Kind::loading;
        std::vector<AppEntry> entries_;
        std::string message_;
    };

    std::int64_t id = 0;  // the ad account id
    std::string name;     // the API's name, or "Account " and the id when it gives none
    std::vector<std::string> roles;
    State state = State::loading();

    friend bool operator==(const AccountItem&, const AccountItem&) = default;
};

}  // namespace zentor
