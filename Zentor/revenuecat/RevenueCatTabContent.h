#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

class NameMask;
struct PromotedApp;
struct RevenueCatChoice;
struct RevenueCatDirectory;

// What the RevenueCat tab shows, worked out from the connection's state without drawing, so
// the view only lays it out.
namespace RevenueCatTab {

// RevenueCat's web dashboard and the documentation pages the tab and the guide open.
inline constexpr const char* dashboardURL = "https://app.revenuecat.com/";
inline constexpr const char* apiKeysHelpURL = "https://www.revenuecat.com/docs/projects/authentication";
inline constexpr const char* attributionGuideURL =
    "https://www.revenuecat.com/docs/integrations/attribution/apple-search-ads";

// The connection's state as the tab reads it.
struct State {
    bool keychainLocked = false;
    bool keychainMissing = false;  // with keychainLocked: no keyring service runs at all
    bool signedIn = false;
    bool signInExpired = false;
    bool signingIn = false;
    bool checking = false;                      // a directory build or a key check runs
    std::optional<std::size_t> projectCount{};  // present once the directory is built
    bool keysSaved = false;
    bool hasConnectError = false;
    bool signInOffered = false;  // this build has a sign-in client id
};

enum class Connection { keychainLocked, signedIn, signIn };
Connection connection(const State& state);

// The notice shown instead of the connection when the keyring can't be read: a locked keyring
// and a missing one need different remedies.
struct KeyringNotice {
    std::string title;
    std::string body;
};
KeyringNotice keyringNotice(const State& state);
// "Your apps" shows when the keyring could be read and there is a sign-in or a saved key.
bool showsYourApps(const State& state);
// The API-key card's body: the saved key with the other key's field, or the steps to make one.
bool showsSavedKey(const State& state);
// Whether the card opens when the tab appears: always without a sign-in, else with a saved key.
bool keysExpandedOnAppear(const State& state);
// Whether the tab builds the directory when it appears.
bool reloadsOnAppear(const State& state);

// The sign-in section.
bool signInEnabled(const State& state);
bool showsPartnerNote(const State& state);
bool showsErrorInSignIn(const State& state);
// "– 3 projects", "– 1 project"; nothing before the directory is built.
std::optional<std::string> projectCountText(const State& state);
bool refreshEnabled(const State& state);
// The saved-key row offers its own "Refresh" only when the signed-in row does not.
bool savedKeyOffersRefresh(const State& state);

// A pasted key can be checked when it holds more than spaces and tabs (a line break counts)
// and no check runs.
bool keyButtonEnabled(const std::string& text, bool checking);

// The nine key steps, their texts with the styling marks.
std::vector<std::string> keySteps();
std::string keyPlaceholder();
std::string extraKeyPlaceholder();
// The same with the two prefixes given; one prefix is named once when both are the same.
std::string extraKeyPlaceholder(const std::string& developerPrefix, const std::string& projectPrefix);

// One unreadable project as the failures group lists it.
struct FailureEntry {
    std::string title;
    std::string message;
    std::string details;
    friend bool operator==(const FailureEntry&, const FailureEntry&) = default;
};
std::vector<FailureEntry> failureEntries(const RevenueCatDirectory& directory, NameMask& mask);

// The line under an app's name that says how it is mapped.
struct MappingLine {
    enum class Tone { secondary, good, warn };
    std::string text;
    Tone tone = Tone::secondary;
    std::string toolTip;  // empty: none
    friend bool operator==(const MappingLine&, const MappingLine&) = default;
};
MappingLine mappingLine(const RevenueCatDirectory* directory, const PromotedApp& app, const RevenueCatChoice& choice,
                        NameMask& mask);

}  // namespace RevenueCatTab

}  // namespace zentor
