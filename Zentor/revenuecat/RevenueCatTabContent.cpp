#include "Zentor/revenuecat/RevenueCatTabContent.h"

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/revenuecat/PromotedApp.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/revenuecat/RevenueCatConfig.h"
#include "ZentorCore/revenuecat/RevenueCatDirectory.h"

namespace zentor::RevenueCatTab {

Connection connection(const State& state) {
    if (state.keychainLocked) return Connection::keychainLocked;
    return state.signedIn ? Connection::signedIn : Connection::signIn;
}

bool showsYourApps(const State& state) { return !state.keychainLocked && (state.signedIn || state.keysSaved); }

bool showsSavedKey(const State& state) { return state.keysSaved; }

bool keysExpandedOnAppear(const State& state) { return !state.signInOffered || state.keysSaved; }

bool reloadsOnAppear(const State& state) {
    return (state.signedIn || state.keysSaved) && !state.projectCount.has_value();
}

bool signInEnabled(const State& state) { return state.signInOffered && !state.signingIn; }

bool showsPartnerNote(const State& state) { return !state.signInOffered; }

bool showsErrorInSignIn(const State& state) { return state.signInOffered && state.hasConnectError; }

std::optional<std::string> projectCountText(const State& state) {
    if (!state.projectCount) return std::nullopt;
    const std::size_t count = *state.projectCount;
    return "\u2013 " + counted(static_cast<std::int64_t>(count), "project");
}

bool refreshEnabled(const State& state) { return !state.checking; }

bool savedKeyOffersRefresh(const State& state) { return !state.signedIn; }

bool keyButtonEnabled(const std::string& text, bool checking) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first != std::string::npos && !checking;
}

std::vector<std::string> keySteps() {
    return {
        "1. Open RevenueCat and sign in.",
        "2. Click your profile icon (top right), then **Account settings** \u203a **Developer API keys** \u203a "
        "**New key**.",
        "3. Name it \"" + appDisplayName() + "\" and leave **Expiration** on **No expiration**.",
        "4. Under **Permissions**, set **Charts metrics permissions** to **Read** and **Project configuration "
        "permissions** to **Read**. Leave the others on **No access**.",
        "5. Under **Projects**, keep **All projects**, then click **Generate**.",
        std::string("6. Copy the key (it starts with ") + RevenueCatConfig::developerKeyPrefix +
            ") and paste it below.",
        "Vantiro only reads numbers. The key can't change anything in RevenueCat.",
        std::string("Using one project only? A project secret key (") + RevenueCatConfig::projectKeyPrefix +
            ", **Project settings** \u203a **API keys**, V2, Charts & metrics: Read) works too.",
        "Help: RevenueCat API keys",
    };
}

KeyringNotice keyringNotice(const State& state) {
    if (state.keychainMissing) return {"No keyring", KeychainLockedError::noServiceMessage()};
    return {"Keyring locked",
            "This computer's keyring is locked, so Vantiro can't read your saved RevenueCat connection. Unlock it "
            "(restart or log out and back in; if you changed your login password, update the keyring password in "
            "your password manager), then click Try again. Your app mappings are kept."};
}

std::string keyPlaceholder() {
    return std::string("Paste the key here (") + RevenueCatConfig::developerKeyPrefix + "\u2026)";
}

std::string extraKeyPlaceholder() {
    return extraKeyPlaceholder(RevenueCatConfig::developerKeyPrefix, RevenueCatConfig::projectKeyPrefix);
}

std::string extraKeyPlaceholder(const std::string& developerPrefix, const std::string& projectPrefix) {
    // Both kinds of key begin alike today; "(sk_ or sk_)" would read as a typo.
    const std::string prefixes =
        developerPrefix == projectPrefix ? developerPrefix : developerPrefix + " or " + projectPrefix;
    return "Paste another key (" + prefixes + ")";
}

std::vector<FailureEntry> failureEntries(const RevenueCatDirectory& directory, NameMask& mask) {
    std::vector<FailureEntry> entries;
    const bool hidden = mask.enabled();
    for (const RevenueCatDirectory::Failure& failure : directory.failures) {
        FailureEntry entry;
        entry.title = hidden ? mask.project(failure.projectId, failure.projectName.value_or(""))
                             : failure.projectName.value_or(failure.projectId);
        entry.message = hidden && !failure.message.empty() ? mask.scrub(failure.message) : failure.message;
        entry.details = hidden && !failure.details.empty() ? mask.scrub(failure.details) : failure.details;
        entries.push_back(std::move(entry));
    }
    return entries;
}

MappingLine mappingLine(const RevenueCatDirectory* directory, const PromotedApp& app, const RevenueCatChoice& choice,
                        NameMask& mask) {
    if (directory == nullptr) return {"Checking\u2026", MappingLine::Tone::secondary, {}};
    const RevenueCatMatch match = directory->match(app.bundleId, app.name, choice);
    const bool hidden = mask.enabled();
    // The reason may name the app's bundle id; known to the mask, it is scrubbed from it.
    if (hidden && app.bundleId && !app.bundleId->empty()) mask.bundle(*app.bundleId);
    switch (match.kind) {
        case RevenueCatMatch::Kind::target: {
            const RevenueCatTarget& target = *match.target;
            const std::string rcApp = hidden ? mask.rcApp(target.app.id, target.app.name.value_or(""))
                                             : target.app.name.value_or(target.app.id);
            const std::string project = hidden ? mask.project(target.project.id, target.project.name.value_or(""))
                                               : target.project.name.value_or(target.project.id);
            const std::string reason = hidden && !match.reason.empty() ? mask.scrub(match.reason) : match.reason;
            return {"Mapped to " + rcApp + " in " + project, MappingLine::Tone::good, reason};
        }
        case RevenueCatMatch::Kind::needsChoice:
            return {"Choose a project", MappingLine::Tone::warn,
                    formatInt(static_cast<std::int64_t>(match.candidates.size())) +
                        " RevenueCat apps share this app's bundle id and the names do not settle which one it is. "
                        "Click Edit mapping."};
        case RevenueCatMatch::Kind::disabled:
            return {"Not using RevenueCat for this app", MappingLine::Tone::secondary, {}};
        case RevenueCatMatch::Kind::notFound: break;
    }
    return {"Not in RevenueCat", MappingLine::Tone::secondary, {}};
}

}  // namespace zentor::RevenueCatTab
