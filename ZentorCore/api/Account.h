#pragma once

#include "ZentorCore/api/LenientJSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// Who the API user is: the answer of "/me".
struct Me {
    std::optional<std::int64_t> userId{};
    std::optional<std::int64_t> orgId{};

    friend bool operator==(const Me&, const Me&) = default;
    static Me fromJson(const Json& json);  // fails only when not an object
    Json toJson() const;
};

// One ad account the API user may use.
struct ACLEntry {
    struct AdAccount {
        std::int64_t id = 0;  // the ad account id
        std::optional<std::string> name{};
        std::optional<std::int64_t> orgId{};

        friend bool operator==(const AdAccount&, const AdAccount&) = default;
        static AdAccount fromJson(const Json& json);  // fails without a readable "id"
        Json toJson() const;
    };

    AdAccount adAccount{};
    std::optional<std::vector<std::string>> roles{};

    friend bool operator==(const ACLEntry&, const ACLEntry&) = default;
    static ACLEntry fromJson(const Json& json);  // fails without a readable "adAccount"
    Json toJson() const;
};

// The answer of "/acls": one unreadable entry fails the whole list.
struct ACLResult {
    std::vector<ACLEntry> acls{};

    static ACLResult fromJson(const Json& json);
};

}  // namespace zentor
