#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// The kinds of name that Hide Names replaces with a numbered placeholder. Each kind has its
// own number sequence.
enum class MaskKind {
    campaign,
    adGroup,
    keyword,
    searchTerm,
    app,
    competitor,
    account,
    project,
    rcApp,
    bundle,
};

// Every kind, in declaration order.
inline constexpr std::array<MaskKind, 10> allMaskKinds = {
    MaskKind::campaign,   MaskKind::adGroup, MaskKind::keyword, MaskKind::searchTerm, MaskKind::app,
    MaskKind::competitor, MaskKind::account, MaskKind::project, MaskKind::rcApp,      MaskKind::bundle,
};

std::string rawValue(MaskKind kind);                                  // "campaign", "adGroup", …, "rcApp", "bundle"
std::optional<MaskKind> maskKindFromRawValue(std::string_view text);  // exact, case-sensitive

// The word in front of the number of a placeholder: "Campaign", "Ad Group", "RC App", …
std::string title(MaskKind kind);

// Apps, competitors, RevenueCat apps and bundles are numbered A, B, … instead of 1, 2, …
bool usesLetters(MaskKind kind);

}  // namespace zentor
