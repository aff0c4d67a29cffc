#include "Zentor/models/AppMetadata.h"

#include <QString>
#include <QUrl>

#include "ZentorCore/api/LenientJSON.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace zentor {

namespace {

struct Item {
    std::optional<std::string> trackName;
    std::optional<std::string> artworkUrl100;
    std::optional<std::string> artworkUrl512;
    std::optional<std::string> bundleId;
};

// An optional text member: absent or null gives nothing; any other non-text value makes the
// whole answer unreadable, as a strict decoder of the record would.
std::optional<std::string> optionalText(const Json& object, std::string_view key, bool& readable) {
    const Json* value = member(object, key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    if (!value->is_string()) {
        readable = false;
        return std::nullopt;
    }
    return value->get<std::string>();
}

// Every result of the answer, or nothing when the answer is not the expected record.
std::optional<std::vector<Item>> decodeResults(const Bytes& body) {
    Json json;
    try {
        json = parseJSON(body);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const Json* results = member(json, "results");
    if (results == nullptr || !results->is_array()) return std::nullopt;
    std::vector<Item> items;
    for (const Json& result : *results) {
        if (!result.is_object()) return std::nullopt;
        bool readable = true;
        Item item{optionalText(result, "trackName", readable), optionalText(result, "artworkUrl100", readable),
                  optionalText(result, "artworkUrl512", readable), optionalText(result, "bundleId", readable)};
        if (!readable) return std::nullopt;
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

bool isValidURLText(std::string_view text) {
    if (text.empty()) return false;
    const QUrl url(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
    return url.isValid() && !url.isRelative() && !url.host().isEmpty();
}

std::optional<AppMetadata> AppMetadata::parse(const Bytes& body) {
    std::optional<std::vector<Item>> results = decodeResults(body);
    if (!results || results->empty()) return std::nullopt;
    const Item& first = results->front();  // later results of an answer are never used
    if (!first.trackName) return std::nullopt;
    const std::optional<std::string>& icon = first.artworkUrl100 ? first.artworkUrl100 : first.artworkUrl512;
    if (!icon || !isValidURLText(*icon)) return std::nullopt;
    return AppMetadata{*first.trackName, *icon, first.bundleId};
}

std::optional<AppMetadata> AppMetadata::lookup(HTTPTransport& transport, std::string_view adamId,
                                               const std::vector<std::string>& countries, std::string_view baseURL,
                                               std::stop_token stop) {
    for (const std::string& country : countries) {
        if (stop.stop_requested()) return std::nullopt;
        std::string url = std::string(baseURL) + "/lookup?id=" + std::string(adamId) + "&country=" + country;
        if (!isValidURLText(url)) continue;
        HTTPRequest request;
        request.url = std::move(url);
        request.method = "GET";
        try {
            if (std::optional<AppMetadata> found = parse(transport.send(request, stop).body)) return found;
        } catch (const std::exception&) {
            // No answer from this storefront; the next one may know the app.
        }
    }
    return std::nullopt;
}

}  // namespace zentor
