#include "ZentorCore/support/SupportMail.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "ZentorCore/platform/Unicode.h"

namespace zentor::SupportMail {

namespace {

bool isKept(UChar32 c) {
    if (c == '-' || c == '.' || c == '_' || c == '~') return true;
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool canStandInLink(std::string_view address) {
    if (address.empty()) return false;
    return std::all_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) return false;
        return std::string_view("\"<>\\^`{|}?#&").find(c) == std::string_view::npos;
    });
}

}  // namespace

std::string percentEncoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    while (offset < length) {
        const int32_t start = offset;
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) return {};
        if (isKept(c)) {
            out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start)));
            continue;
        }
        for (int32_t i = start; i < offset; ++i) {
            out += '%';
            out += hex[bytes[i] >> 4];
            out += hex[bytes[i] & 0x0f];
        }
    }
    return out;
}

std::optional<std::string> mailtoURL(std::string_view address, std::string_view subject, std::string_view body,
                                     std::size_t maxEncodedBody) {
    if (!canStandInLink(address)) return std::nullopt;

    std::string fitted(body);
    std::string encodedBody = percentEncoded(fitted);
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
