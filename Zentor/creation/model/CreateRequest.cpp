#include "Zentor/creation/model/CreateRequest.h"

#include <array>
#include <utility>

namespace zentor {

namespace {

constexpr std::array<std::pair<CreateKind, std::string_view>, 4> kRawValues{{
    {CreateKind::campaign, "campaign"},
    {CreateKind::adGroup, "adGroup"},
    {CreateKind::keywords, "keywords"},
    {CreateKind::negatives, "negatives"},
}};

}  // namespace

std::string rawValue(CreateKind kind) {
    for (const auto& [each, raw] : kRawValues) {
        if (each == kind) return std::string(raw);
    }
    return {};
}

std::optional<CreateKind> createKindFromRaw(std::string_view raw) {
    for (const auto& [kind, text] : kRawValues) {
        if (text == raw) return kind;
    }
    return std::nullopt;
}

}  // namespace zentor
