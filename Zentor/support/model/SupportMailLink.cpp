/*
 * Builds the mailto: link for a support message, with a subject naming the application, its
 * version and its build, and the sentence to show when no mail application took it.
 */
#include "Zentor/support/model/SupportMailLink.h"

#include "Zentor/look/ViewParts.h"
#include "ZentorCore/support/SupportConfig.h"
#include "ZentorCore/support/SupportMail.h"
#include "ZentorCore/support/SupportPayloads.h"

namespace zentor::SupportMailLink {

std::string subject(const BundleInfo& bundle) {
    const std::string name = bundle.displayName.empty() ? appDisplayName() : bundle.displayName;
    return name + " " + supportVersionText(bundle.version) + " (" + supportVersionText(bundle.build) + ")";
}

std::optional<QUrl> url(const std::string& body, const BundleInfo& bundle) {
    const auto link = SupportMail::mailtoURL(SupportConfig::email(), subject(bundle), body, maxEncodedBody);
    if (!link) return std::nullopt;
    // Already percent-encoded; read as it stands.
    const QUrl parsed(QString::fromStdString(*link), QUrl::StrictMode);
    // A link that strict parsing refuses ends like one that could not be made, so callers have one
    // empty result to check.
    if (!parsed.isValid()) return std::nullopt;
    return parsed;
}

std::string notOpenedSentence() { return "No mail application opened. Write to " + SupportConfig::email() + "."; }

}  // namespace zentor::SupportMailLink
