#include "ZentorCore/revenuecat/RevenueCatKeyStore.h"

#include "ZentorCore/api/LenientJSON.h"

#include <nlohmann/json.hpp>

namespace zentor {

Bytes RevenueCatKeyStore::encode(const std::vector<std::string>& keys) {
    Json list = Json::array();
    for (const std::string& key : keys) list.push_back(Json{{"apiKey", key}});
    // The object's members come out sorted, on one line.
    return toBytes(dumpJSON(Json{{"keys", std::move(list)}}));
}

void RevenueCatKeyStore::save(const std::vector<std::string>& keys) const { write(encode(keys)); }

}  // namespace zentor
