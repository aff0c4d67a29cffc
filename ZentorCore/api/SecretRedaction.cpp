#include "ZentorCore/api/SecretRedaction.h"

#include <algorithm>
#include <vector>

namespace zentor {

namespace {

constexpr std::string_view kTokenStart = "eyJ";
constexpr std::string_view kReplacement = "[redacted]";

bool isTokenCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

std::string redactSignedTokens(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!text.substr(i).starts_with(kTokenStart)) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isTokenCharacter(text[end])) ++end;
        // A dot that ends the run closes the sentence around the token rather than being part of it.
        while (text[end - 1] == '.') --end;
        const std::string_view run = text.substr(i, end - i);
        // A later "eyJ" inside the run would start a token of fewer parts still, so the run is
        // judged once as a whole.
        out += std::count(run.begin(), run.end(), '.') >= 2 ? kReplacement : run;
        i = end;
    }
    return out;
}

// Every occurrence of a held secret, the longest first, so that a secret that begins another
// one cannot leave the other's tail behind.
std::string redactHeldSecrets(std::string_view text, const std::vector<std::string>& heldSecrets) {
    std::vector<std::string_view> secrets(heldSecrets.begin(), heldSecrets.end());
    std::erase_if(secrets, [](std::string_view secret) { return secret.empty(); });
    std::sort(secrets.begin(), secrets.end(), [](auto a, auto b) { return a.size() > b.size(); });
    std::string out(text);
    for (std::string_view secret : secrets) {
        for (auto at = out.find(secret); at != std::string::npos; at = out.find(secret, at + kReplacement.size())) {
            out.replace(at, secret.size(), kReplacement);
        }
    }
    return out;
}

}  // namespace

std::string redactSecrets(std::string_view text, const std::vector<std::string>& heldSecrets) {
    return redactSignedTokens(redactHeldSecrets(text, heldSecrets));
}

}  // namespace zentor
