#include "ZentorCore/revenuecat/OAuthTokens.h"

#include <nlohmann/json.hpp>

namespace zentor {

namespace {

// 2001-01-01 00:00:00 UTC in Unix seconds.
constexpr auto referenceDate = std::chrono::sys_seconds(std::chrono::seconds(978307200));

}  // namespace

Json OAuthTokens::toJson() const {
    const double seconds = std::chrono::duration<double>(expiresAt - referenceDate).count();
    return Json{{"accessToken", accessToken}, {"refreshToken", refreshToken}, {"expiresAt", seconds}};
}

OAuthTokens OAuthTokens::fromJson(const Json& json) {
    const Json& object = requireObject(json);
    auto access = decodePlainString(object, "accessToken");
    auto refresh = decodePlainString(object, "refreshToken");
    const Json* expires = member(object, "expiresAt");
    if (!access) throw JSONDecodingError("accessToken");
    if (!refresh) throw JSONDecodingError("refreshToken");
    if (expires == nullptr || !expires->is_number()) throw JSONDecodingError("expiresAt");
    const double seconds = expires->get<double>();
    // Beyond a few centuries the time point would overflow; such a file is not ours.
    if (!(seconds > -1e10 && seconds < 1e10)) throw JSONDecodingError("expiresAt");
    const auto offset = std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds));
    return {std::move(*access), std::move(*refresh), TimePoint(referenceDate) + offset};
}

}  // namespace zentor
