#pragma once

#include "ZentorCore/platform/HTTP.h"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// Finds an app's bundle identifier from its App Store id through Apple's public lookup
// service, which needs no credentials. An app is found only in the storefronts that offer it,
// so storefronts are tried one after another.
namespace AppStoreLookup {

inline constexpr const char* defaultBaseURL = "https://itunes.apple.com";

// Asks `baseURL` + "/lookup?id=<adamId>&country=<code>" for each storefront code in order,
// with a plain GET, and returns the first bundle identifier an answer names, whatever its
// status. A failed request, an unreadable answer or one without an identifier moves on to
// the next storefront; so does a storefront whose address cannot be formed (a character that
// has no place in an address). Never throws; nothing when no storefront names one, when the
// list is empty, or once `stop` is requested.
std::optional<std::string> bundleId(HTTPTransport& transport, std::string_view adamId,
                                    const std::vector<std::string>& countries,
                                    std::string_view baseURL = defaultBaseURL, std::stop_token stop = {});

// The "bundleId" of the first result that has one (an empty text counts). Nothing when the
// answer is not JSON with a "results" list, when a result's "bundleId" is not a text, or when
// no result has one.
std::optional<std::string> parseBundleId(const Bytes& body);

}  // namespace AppStoreLookup

}  // namespace zentor
