/*
 * Builds a mailto link, shortening the body until its encoded form fits the limit. Subject and
 * body are percent-encoded, but the address is inserted as it is and therefore has to pass a
 * character check first.
 */
#include "ZentorCore/support/SupportMail.h"

#include "ZentorCore/platform/PercentEncoding.h"
#include "ZentorCore/platform/Unicode.h"

#include <algorithm>

namespace zentor::SupportMail {

namespace {

bool canStandInLink(std::string_view address) {
    if (address.empty()) return false;
    return std::all_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Refuses spaces, control characters and everything outside ASCII.
        if (byte <= 0x20 || byte >= 0x7f) return false;
        // Among these, "?", "&" and "#" would end the address or begin another part of the link.
        return std::string_view("\"<>\\^`{|}?#&").find(c) == std::string_view::npos;
    });
}

}  // namespace

std::string percentEncoded(std::string_view text) { return percentEncodedKeepingWords(text).value_or(""); }

std::optional<std::string> mailtoURL(std::string_view address, std::string_view subject, std::string_view body,
                                     std::size_t maxEncodedBody) {
    if (!canStandInLink(address)) return std::nullopt;

    std::string fitted(body);
    std::string encodedBody = percentEncoded(fitted);
    // The limit counts encoded bytes, but cutting goes by whole characters so that none is split.
    // Each round drops a tenth, or one character below ten: 200, 180, 162.
    while (encodedBody.size() > maxEncodedBody && !fitted.empty()) {
        const std::size_t count = graphemeCount(fitted);
        const std::size_t cut = count < 10 ? 1 : count / 10;
        fitted = graphemePrefix(fitted, count - cut);
        encodedBody = percentEncoded(fitted);
    }

    std::string url = "mailto:";
    url += address;
    url += "?subject=";
    url += percentEncoded(subject);
    if (!encodedBody.empty()) {
        url += "&body=";
        url += encodedBody;
    }
    return url;
}

}  // namespace zentor::SupportMail
