#include "ZentorCore/api/AdsAPIClient.h"

#include "ZentorCore/platform/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace zentor {

namespace {

// An absolute address: a scheme ("https:"), then only characters that may stand in an
// address unescaped; a "%" must start a two-digit escape.
bool formsValidAddress(std::string_view text) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    if (colon + 1 >= text.size()) return false;
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c >= 0x7F) return false;
        if (std::strchr("\"<>\\^`{|}", c) != nullptr) return false;
        if (c == '%') {
            if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
                return false;
            }
        }
    }
    return true;
}

// Failures of the connection itself, where trying again may well succeed.
bool isTransientNetworkFailure(const TransportError& error) {
    switch (error.kind) {
        case TransportError::Kind::timedOut:
        case TransportError::Kind::connectionLost:
        case TransportError::Kind::cannotConnect: return true;
        case TransportError::Kind::other: return false;
    }
    return false;
}

// A header number: the whole text as a double. Non-finite values count as unreadable, so a
// "retry-after: inf" falls back to the delay table instead of waiting forever.
std::optional<double> headerNumber(const HTTPResponse& response, std::string_view name) {
    auto text = response.header(name);
    if (!text) return std::nullopt;
    auto value = parseDouble(*text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

}  // namespace

AdsAPIClient::AdsAPIClient(std::shared_ptr<HTTPTransport> transport, std::shared_ptr<AccessTokenProviding> tokens,
                           std::optional<std::int64_t> adAccountId, std::string baseURL, Sleeper sleeper)
    : transport_(std::move(transport)),
      tokens_(std::move(tokens)),
      adAccountId_(adAccountId),
      baseURL_(std::move(baseURL)),
      sleeper_(std::move(sleeper)) {}

AdsAPIClient AdsAPIClient::with(std::optional<std::int64_t> account) const {
    AdsAPIClient copy = *this;
    copy.adAccountId_ = account;
    return copy;
}

Bytes AdsAPIClient::request(std::string_view method, std::string_view path, const std::optional<JSONValue>& body,
                            bool needsAccount, bool retryNetwork, std::stop_token stop) const {
    std::string url = baseURL_ + std::string(path);
    if (!formsValidAddress(url)) throw AdsAPIError::decoding("bad path " + std::string(path));

    std::optional<Bytes> bodyBytes;
    if (body) bodyBytes = body->bytes();

    int attempt = 1;
    bool renewed = false;
    while (true) {
        // A fresh token for every attempt: after a 401 this is the renewed one.
        std::string token = tokens_->accessToken(stop);

        HTTPRequest httpRequest;
        httpRequest.url = url;
        httpRequest.method = std::string(method);
        httpRequest.headers["Authorization"] = "Bearer " + token;
        httpRequest.headers["Accept"] = "application/json";
        if (bodyBytes) httpRequest.headers["Content-Type"] = "application/json";
        if (needsAccount) {
            // Checked after the token so that a token failure is reported first.
            if (!adAccountId_) throw AdsAPIError::missingAdAccount();
            httpRequest.headers["X-AP-Context"] = "adAccountId=" + formatInt(*adAccountId_);
        }
        httpRequest.body = bodyBytes;

        HTTPResponse response;
        try {
            response = transport_->send(httpRequest, stop);
        } catch (const TransportError& error) {
            if (retryNetwork && isTransientNetworkFailure(error) && attempt < maxTries) {
                sleeper_(retryDelays[static_cast<std::size_t>(attempt - 1)], stop);
                ++attempt;
                continue;
            }
            throw;
        }

        if (response.status >= 200 && response.status <= 299) {
            pauseForRateLimit(response, stop);
            return std::move(response.body);
        }
        if (response.status == 429 && attempt < maxTries) {
            // Apple's own wait, not capped; a negative one returns at once in the sleeper.
            double wait =
                headerNumber(response, "retry-after").value_or(retryDelays[static_cast<std::size_t>(attempt - 1)]);
            sleeper_(wait, stop);
            ++attempt;
            continue;
        }
        if (response.status == 401 && !renewed) {
            // The token may have expired early or been revoked: one fresh try, which does
            // not count against the attempts.
            tokens_->invalidate();
            renewed = true;
            continue;
        }
        // A gateway's error page may quote the request, bearer token included.
        throw AdsAPIError::fromResponse(response.status, response.body, {token});
    }
}

void AdsAPIClient::pauseForRateLimit(const HTTPResponse& response, std::stop_token stop) const {
    if (response.header("ratelimit-remaining") != "0") return;
    auto reset = headerNumber(response, "ratelimit-reset");
    if (!reset) return;
    sleeper_(std::min(60.0, std::max(0.0, *reset)), stop);
}

}  // namespace zentor
