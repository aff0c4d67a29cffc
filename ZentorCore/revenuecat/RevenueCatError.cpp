/*
 * Gives every failed RevenueCat read two texts, one for the user and one for the details view. A
 * factory fills just the fields its kind uses and leaves the rest at 0, no message or empty text.
 * The private constructor has sentence() choose the user's text once and hands it to Error, while
 * technicalDetails() works from the stored fields at each call. A server's own message therefore
 * shows up in the details and not in the sentence.
 */
#include "ZentorCore/revenuecat/RevenueCatError.h"

#include "ZentorCore/platform/NumberText.h"

namespace zentor {

// The base is built before the members, so sentence() must be static and reads text before the
// last initializer moves it away.
RevenueCatError::RevenueCatError(Kind kind, int status, std::optional<std::string> message, std::string text)
    : Error(sentence(kind, status, text)),
      kind_(kind),
      status_(status),
      message_(std::move(message)),
      text_(std::move(text)) {}

RevenueCatError RevenueCatError::config(std::string text) { return {Kind::config, 0, std::nullopt, std::move(text)}; }
RevenueCatError RevenueCatError::unauthorized(int status, std::optional<std::string> message) {
    return {Kind::unauthorized, status, std::move(message), {}};
}
RevenueCatError RevenueCatError::api(int status, std::optional<std::string> message) {
    return {Kind::api, status, std::move(message), {}};
}
RevenueCatError RevenueCatError::decoding(std::string text) {
    return {Kind::decoding, 0, std::nullopt, std::move(text)};
}
RevenueCatError RevenueCatError::appNotFound(std::string bundleId) {
    return {Kind::appNotFound, 0, std::nullopt, std::move(bundleId)};
}
RevenueCatError RevenueCatError::segmentUnavailable(std::string text) {
    return {Kind::segmentUnavailable, 0, std::nullopt, std::move(text)};
}
RevenueCatError RevenueCatError::noKey() { return {Kind::noKey, 0, std::nullopt, {}}; }
RevenueCatError RevenueCatError::rateLimited() { return {Kind::rateLimited, 0, std::nullopt, {}}; }
RevenueCatError RevenueCatError::attributionNotSetUp() { return {Kind::attributionNotSetUp, 0, std::nullopt, {}}; }

// The JSON shape shown here is the one RevenueCatKeyStore::encode writes; the two must change
// together.
std::string RevenueCatError::noKeySentence() {
    return "No RevenueCat key found. Create a v2 secret API key (RevenueCat > Project settings > API keys > + New "
           "secret API key, v2, with read permission on charts & metrics) and save it as "
           "{\"keys\":[{\"apiKey\":\"sk_...\"}]}"
           " in ~/.config/zentor/revenuecat.json (mode 600).";
}

// The status counts for api alone. The text of a decoding error is left out here and appears in
// technicalDetails().
std::string RevenueCatError::sentence(Kind kind, int status, const std::string& text) {
    switch (kind) {
        case Kind::config: return text;
        case Kind::unauthorized:
            return "RevenueCat refused Vantiro's access. The key or sign-in is wrong or lacks permission (it needs "
                   "Charts metrics: Read and Project configuration: Read, i.e. charts_metrics:charts:read). "
                   "Reconnect in Settings > RevenueCat.";
        case Kind::api:
            // Single codes come before the range: 404 and 400 have their own sentences, 503 falls
            // under server trouble, and 409 reaches the general one.
            if (status == 404)
                return "RevenueCat could not find this project or app. Check the mapping in Settings > RevenueCat.";
            if (status == 400) return "RevenueCat does not offer this Apple Ads breakdown for this project right now.";
            if (status >= 500) return "RevenueCat is having problems right now. Try again in a few minutes.";
            return "RevenueCat could not provide this data right now.";
        case Kind::decoding: return "RevenueCat sent an answer Vantiro could not read. Try again later.";
        case Kind::appNotFound: return "No RevenueCat project has an App Store app with bundle id " + text + ".";
        case Kind::segmentUnavailable: return "RevenueCat does not offer this breakdown: " + text;
        case Kind::noKey: return noKeySentence();
        case Kind::rateLimited:
            return "RevenueCat is busy (limit of 25 chart requests a minute reached). Try again in a minute.";
        case Kind::attributionNotSetUp:
            return "RevenueCat has no Apple Search Ads attribution for this app: every row is Unspecified. Enable "
                   "the Apple Search Ads integration in RevenueCat with the Advanced (attribution API) option.";
    }
    // Each Kind returns above, so just a value outside the enum ends here, with an empty sentence.
    return {};
}

// For example, api(404, "No such app") gives "HTTP 404: No such app", and without a message "HTTP
// 404".
std::string RevenueCatError::technicalDetails() const {
    switch (kind_) {
        case Kind::unauthorized:
        case Kind::api: {
            std::string details = "HTTP " + formatInt(status_);
            if (message_) details += ": " + *message_;
            return details;
        }
        // The bare text: the user's sentence omits it for decoding and puts words before it for
        // segmentUnavailable.
        case Kind::decoding:
        case Kind::segmentUnavailable: return text_;
        // The other kinds have nothing to add to their sentence.
        default: return description();
    }
}

}  // namespace zentor
