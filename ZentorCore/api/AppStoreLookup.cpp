#include "ZentorCore/api/AppStoreLookup.h"

#include "ZentorCore/api/LenientJSON.h"

#include <nlohmann/json.hpp>

namespace zentor {

namespace {

// Characters that may stand in an address as they are (RFC 3986: unreserved, reserved, "%").
bool formsAddress(std::string_view text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) return false;
        switch (c) {
            case '"':
            case '<':
            case '>':
            case '\\':
            case '^':
            case '`':
            case '{':
            case '|':
            case '}': return false;
            default: break;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> AppStoreLookup::parseBundleId(const Bytes& body) {
    Json json;
    try {
        json = parseJSON(body);
    } catch (const JSONDecodingError&) {
        return std::nullopt;
    }
    const Json* results = member(json, "results");
    if (results == nullptr || !results->is_array()) return std::nullopt;
    std::optional<std::string> found;
    for (const Json& item : *results) {
        // Every result is read, as a decoder of the whole answer would: a result that is not
        // an object, or whose "bundleId" is not a text, makes the answer unreadable.
        if (!item.is_object()) return std::nullopt;
        const Json* bundle = member(item, "bundleId");
        if (bundle == nullptr || bundle->is_null()) continue;
        if (!bundle->is_string()) return std::nullopt;
        if (!found) found = bundle->get<std::string>();
    }
    return found;
}

std::optional<std::string> AppStoreLookup::bundleId(HTTPTransport& transport, std::string_view adamId,
                                                    const std::vector<std::string>& countries, std::string_view baseURL,
                                                    std::stop_token stop) {
    for (const std::string& country : countries) {
        if (stop.stop_requested()) return std::nullopt;
        std::string url = std::string(baseURL) + "/lookup?id=" + std::string(adamId) + "&country=" + country;
        if (!formsAddress(url)) continue;
        HTTPRequest request;
        request.url = std::move(url);
        request.method = "GET";
        try {
            if (auto found = parseBundleId(transport.send(request, stop).body)) return found;
        } catch (const std::exception&) {
            // A failed storefront is no answer; the next one may know the app.
        }
    }
    return std::nullopt;
}

}  // namespace zentor
