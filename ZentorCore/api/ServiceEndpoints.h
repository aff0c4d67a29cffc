#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// The three addresses the application talks to: the Apple Ads API, Apple's token endpoint and
// the App Store lookup. Apple's own addresses unless the environment names others, which is
// how end-to-end runs point the application at the local simulator:
//   ZENTOR_API_BASE_URL, ZENTOR_TOKEN_URL, ZENTOR_APPSTORE_LOOKUP_URL.
// An override is taken only when it is an https address, or a plain http one whose host is
// this machine (127.0.0.0/8, ::1, localhost), so that no setting can send credentials or
// tokens unencrypted over the network. Anything else is ignored.
struct ServiceEndpoints {
    static constexpr const char* apiBaseVariable = "ZENTOR_API_BASE_URL";
    static constexpr const char* tokenVariable = "ZENTOR_TOKEN_URL";
    static constexpr const char* appStoreLookupVariable = "ZENTOR_APPSTORE_LOOKUP_URL";

    // The value of an environment variable, nothing when it is not set.
    using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

    std::string apiBaseURL;         // paths such as "/campaigns" are appended
    std::string tokenURL;           // posted to as it is
    std::string appStoreLookupURL;  // "/lookup?..." is appended

    // The addresses for this run; `lookup` reads the process environment when empty.
    static ServiceEndpoints current(const EnvironmentLookup& lookup = {});

    // `text` as an override: the address when it is acceptable (trailing slashes removed when
    // `stripTrailingSlash`), nothing when it is empty, unparsable, neither http nor https, or
    // plain http to a host other than this machine.
    static std::optional<std::string> acceptedOverride(std::string_view text, bool stripTrailingSlash);

    bool operator==(const ServiceEndpoints&) const = default;

    // RevenueCat's API host and the maker's sign-in callback page, by the same rules:
    //   ZENTOR_REVENUECAT_URL (the host, e.g. http://127.0.0.1:PORT; "/v2" and "/oauth2/…"
    //   are appended) and ZENTOR_REVENUECAT_REDIRECT_URL (the whole callback address).
    static constexpr const char* revenueCatVariable = "ZENTOR_REVENUECAT_URL";
    static constexpr const char* revenueCatRedirectVariable = "ZENTOR_REVENUECAT_REDIRECT_URL";
    static constexpr const char* revenueCatDefaultHost = "https://api.revenuecat.com";

    struct RevenueCat {
        std::string apiBaseURL;    // host + "/v2"
        std::string authorizeURL;  // host + "/oauth2/authorize"
        std::string tokenURL;      // host + "/oauth2/token"
        std::string redirectURL;   // the callback page ("/oauth/callback.html" on the maker's site)
        bool operator==(const RevenueCat&) const = default;
    };
    static RevenueCat revenueCat(const EnvironmentLookup& lookup = {});

private:
    static std::string addressFor(const EnvironmentLookup& lookup, const char* name, std::string_view builtIn,
                                  bool stripTrailingSlash);
};

}  // namespace zentor
