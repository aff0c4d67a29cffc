#pragma once

#include <string>
#include <string_view>

namespace zentor {

// How a campaign, ad group or keyword name is compared between RevenueCat's segments and the
// campaign tree: trimmed of Unicode white space and line breaks (a no-break space copied from a
// web page included) and lower-cased. Both sides of a join must use it.
std::string revenueCatNameKey(std::string_view text);

}  // namespace zentor
