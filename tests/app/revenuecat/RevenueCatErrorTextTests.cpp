#include "Zentor/revenuecat/model/RevenueCatErrorText.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "ZentorCore/revenuecat/RevenueCatKeychainItem.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

namespace zentor {
namespace {

TEST(RevenueCatErrorText, MessageAndDetailsRowByRow) {
    struct Row {
        std::exception_ptr error;
        std::string message;
        std::string details;
    };
    const auto p = [](auto error) { return std::make_exception_ptr(error); };
    const std::vector<Row> rows{
        {p(RevenueCatOAuthError::server(500, std::nullopt)), "RevenueCat refused the sign-in. Try again in a moment.",
         "RevenueCat refused the sign-in (HTTP 500)."},
        {p(RevenueCatOAuthError::decoding("x")), "RevenueCat sent an answer Vantiro could not read. Try again.",
         "Could not read RevenueCat's sign-in answer: x"},
        {p(RevenueCatOAuthError::cancelled()), "Sign-in was cancelled.", "Sign-in was cancelled."},
        {p(RevenueCatOAuthError::accessDenied()),
         "RevenueCat did not give Vantiro access. Try again and choose Authorize.", "RevenueCat sign-in was refused."},
        {p(RevenueCatOAuthError::signedOut()), "RevenueCat sign-in expired. Sign in again.",
         "RevenueCat sign-in expired. Sign in again."},
        {p(RevenueCatOAuthError::invalidCallback("no code")),
         "The RevenueCat sign-in did not finish properly. Try again.",
         "RevenueCat sent an unexpected answer (no code)."},
        {p(RevenueCatOAuthError::stateMismatch()), "The RevenueCat sign-in did not finish properly. Try again.",
         "The sign-in answer did not match this request. Try again."},
        {p(RevenueCatError::unauthorized(403, std::nullopt)),
         "This key is missing a permission. In RevenueCat, edit the key and set **Charts metrics** and **Project "
         "configuration** to **Read**.",
         "HTTP 403"},
        {p(RevenueCatError::unauthorized(401, std::nullopt)),
         "RevenueCat didn't accept this key. Copy it again from **Developer API keys** (it starts with sk_).",
         "HTTP 401"},
        {p(RevenueCatError::unauthorized(407, std::nullopt)),
         "RevenueCat refused this key or sign-in. Check it is a developer key with access to your projects (Charts "
         "metrics: Read, Project configuration: Read), or sign in again.",
         "HTTP 407"},
        {p(RevenueCatError::unauthorized(403, std::string("missing scope"))),
         "This key is missing a permission. In RevenueCat, edit the key and set **Charts metrics** and **Project "
         "configuration** to **Read**.",
         "HTTP 403: missing scope"},
        {p(RevenueCatError::rateLimited()),
         "RevenueCat is busy (limit of 25 chart requests a minute reached). Try again in a minute.",
         "RevenueCat is busy (limit of 25 chart requests a minute reached). Try again in a minute."},
        {p(RevenueCatError::attributionNotSetUp()),
         "RevenueCat has no Apple Search Ads attribution for this app: every row is Unspecified. Enable the Apple "
         "Search Ads integration in RevenueCat with the Advanced (attribution API) option.",
         "RevenueCat has no Apple Search Ads attribution for this app: every row is Unspecified. Enable the Apple "
         "Search Ads integration in RevenueCat with the Advanced (attribution API) option."},
        {p(TransportError(TransportError::Kind::timedOut, "timed out")),
         "Could not reach RevenueCat. Check your internet connection.", "timed out"},
        {p(RevenueCatKeychainError(-2070)), "Something went wrong talking to RevenueCat. Try again in a moment.",
         "Keyring error -2070"},
        {p(KeychainLockedError(KeychainStatus::interactionNotAllowed)),
         "Something went wrong talking to RevenueCat. Try again in a moment.",
         "Your desktop's keyring is locked, so Vantiro can't read your saved Apple Ads login. Unlock it (log out and "
         "back in; if you changed your login password, update the keyring's password in your desktop's password "
         "manager), then click Try again."},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(revenueCatErrorMessage(row.error), row.message) << row.message;
        EXPECT_EQ(revenueCatErrorDetails(row.error), row.details) << row.message;
    }
}

}  // namespace
}  // namespace zentor
