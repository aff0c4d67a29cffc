#include "ZentorCore/revenuecat/RevenueCatNameKey.h"

#include "ZentorCore/platform/Text.h"
#include "ZentorCore/platform/Unicode.h"

namespace zentor {

std::string revenueCatNameKey(std::string_view text) { return unicodeLowercased(trimmedAsciiWhitespace(text)); }

}  // namespace zentor
