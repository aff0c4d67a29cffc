/*
 * Turns the API's account answers into values and, for all but the ACL list itself, back into
 * JSON. An ACL list is read entry by entry and each entry through its nested ad account, so an
 * account without a readable id throws all the way up to the caller of ACLResult::fromJson().
 */
#include "ZentorCore/api/Account.h"

#include "ZentorCore/api/LenientJSONTemplates.h"

namespace zentor {

Me Me::fromJson(const Json& json) {
    requireObject(json);
    return Me{decodeLenientInt(json, "userId"), decodeLenientInt(json, "orgId")};
}

Json Me::toJson() const {
    Json out = Json::object();
    putOptional(out, "userId", userId);
    putOptional(out, "orgId", orgId);
    return out;
}

ACLEntry::AdAccount ACLEntry::AdAccount::fromJson(const Json& json) {
    requireObject(json);
    AdAccount account;
    account.id = decodeRequiredId(json, "id");
    account.name = decodeLenientString(json, "name");
    account.orgId = decodeLenientInt(json, "orgId");
    return account;
}

Json ACLEntry::AdAccount::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    putOptional(out, "name", name);
    putOptional(out, "orgId", orgId);
    return out;
}

ACLEntry ACLEntry::fromJson(const Json& json) {
    requireObject(json);
    const Json* account = member(json, "adAccount");
    // An entry is of no use without its account, so a missing one throws here, while missing roles
    // are accepted.
    if (account == nullptr) throw JSONDecodingError("adAccount");
    ACLEntry entry;
    entry.adAccount = AdAccount::fromJson(*account);
    // The tolerance lies around the whole array, not around each item: roles of ["a", 1] are read
    // as no roles at all, not as ["a"], and the entry itself survives.
    entry.roles = decodeTolerant(json, "roles", [](const Json& value) {
        return readArray(value, [](const Json& item) {
            if (!item.is_string()) throw JSONDecodingError("Expected to decode a string but found something else.");
            return item.get<std::string>();
        });
    });
    return entry;
}

Json ACLEntry::toJson() const {
    Json out = Json::object();
    out["adAccount"] = adAccount.toJson();
    putOptional(out, "roles", roles);
    return out;
}

ACLResult ACLResult::fromJson(const Json& json) {
    requireObject(json);
    const Json* acls = member(json, "acls");
    if (acls == nullptr) throw JSONDecodingError("acls");
    return ACLResult{readArray(*acls, ACLEntry::fromJson)};
}

}  // namespace zentor
