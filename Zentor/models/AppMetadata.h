#pragma once

#include "ZentorCore/api/AppStoreLookup.h"
#include "ZentorCore/platform/HTTP.h"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// What the App Store's public lookup service tells about an app: its name and icon in the
// storefront that answered, and its bundle identifier when known.
struct AppMetadata {
    std::string name;
    std::string iconURL;  // a valid absolute address
    std::optional<std::string> bundleId;

    friend bool operator==(const AppMetadata&, const AppMetadata&) = default;

    // Asks baseURL + "/lookup?id=<adamId>&country=<code>" for each storefront in turn, one
    // after the other, and stops at the first whose answer gives a usable first result (a
    // name and an icon address). The status is not looked at. Every failure (an address that
    // cannot be formed, no connection, an answer that is not the expected JSON, an empty or
    // unusable first result) only moves on; nothing after the last storefront. Never throws;
    // holds no state, so many may run at once.
    static std::optional<AppMetadata> lookup(HTTPTransport& transport, std::string_view adamId,
                                             const std::vector<std::string>& countries,
                                             std::string_view baseURL = AppStoreLookup::defaultBaseURL,
                                             std::stop_token stop = {});

    // The first result of one answer: "trackName" (required, may be empty), the icon from
    // "artworkUrl100" else "artworkUrl512" (which must be a valid address; the larger one is
    // not tried in place of an invalid smaller one) and "bundleId". Nothing when the body is
    // not JSON with a "results" list, the list is empty or its first result is unusable.
    static std::optional<AppMetadata> parse(const Bytes& body);
};

// True for an absolute address with a scheme that Qt reads without error.
bool isValidURLText(std::string_view text);

}  // namespace zentor
