#include "Zentor/revenuecat/model/RevenueCatErrorText.h"

#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/platform/InlineMarkdown.h"
#include "ZentorCore/revenuecat/RevenueCatConfig.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"

namespace zentor {

std::string revenueCatErrorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const RevenueCatOAuthError& oauth) {
        switch (oauth.kind()) {
            case RevenueCatOAuthError::Kind::server: return "RevenueCat refused the sign-in. Try again in a moment.";
            case RevenueCatOAuthError::Kind::decoding:
                return "RevenueCat sent an answer Vantiro could not read. Try again.";
            case RevenueCatOAuthError::Kind::cancelled: return "Sign-in was cancelled.";
            case RevenueCatOAuthError::Kind::accessDenied:
                return "RevenueCat did not give Vantiro access. Try again and choose Authorize.";
            case RevenueCatOAuthError::Kind::signedOut: return "RevenueCat sign-in expired. Sign in again.";
            case RevenueCatOAuthError::Kind::invalidCallback:
            case RevenueCatOAuthError::Kind::stateMismatch:
                return "The RevenueCat sign-in did not finish properly. Try again.";
        }
    } catch (const RevenueCatError& revenueCat) {
        // Such a description may carry outside text (a bundle id); it joins the sentences
        // styled with their own bold escaped, so it shows as typed.
        if (revenueCat.kind() != RevenueCatError::Kind::unauthorized) {
            return escapeInlineMarkdown(revenueCat.description());
        }
        if (revenueCat.status() == 403)
            return "This key is missing a permission. In RevenueCat, edit the key and set **Charts metrics** and "
                   "**Project configuration** to **Read**.";
        if (revenueCat.status() == 401)
            return std::string(
                       "RevenueCat didn't accept this key. Copy it again from **Developer API keys** (it "
                       "starts with ") +
                   RevenueCatConfig::developerKeyPrefix + ").";
        return "RevenueCat refused this key or sign-in. Check it is a developer key with access to your projects "
               "(Charts metrics: Read, Project configuration: Read), or sign in again.";
    } catch (const TransportError&) {
        return "Could not reach RevenueCat. Check your internet connection.";
    } catch (...) {}
    return "Something went wrong talking to RevenueCat. Try again in a moment.";
}

std::string revenueCatErrorDetails(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const RevenueCatError& revenueCat) {
        return revenueCat.technicalDetails();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {}
    return {};
}

}  // namespace zentor
