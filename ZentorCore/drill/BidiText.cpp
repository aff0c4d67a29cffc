/*
 * Wraps a text in a pair of Unicode isolate marks for display inside other text.
 */
#include "ZentorCore/drill/BidiText.h"

namespace zentor::BidiText {

namespace {
constexpr std::string_view firstStrongIsolate = "\u2068";
constexpr std::string_view popDirectionalIsolate = "\u2069";
}  // namespace

std::string isolate(std::string_view text) {
    // The check on the leading mark keeps a text passed through twice from being wrapped twice.
    if (text.empty() || text.starts_with(firstStrongIsolate)) return std::string(text);
    std::string result;
    result.reserve(text.size() + firstStrongIsolate.size() + popDirectionalIsolate.size());
    result.append(firstStrongIsolate).append(text).append(popDirectionalIsolate);
    return result;
}

}  // namespace zentor::BidiText
