/*
 * Trims a name's ends and lower-cases the rest; spaces inside the name still count.
 */
#include "ZentorCore/revenuecat/RevenueCatNameKey.h"

#include "ZentorCore/platform/TextTrimming.h"
#include "ZentorCore/platform/Unicode.h"

namespace zentor {

std::string revenueCatNameKey(std::string_view text) { return unicodeLowercased(trimmedSpaceAndLineBreaks(text)); }

}  // namespace zentor
