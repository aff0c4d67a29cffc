#pragma once

#include <QObject>
#include <QPointer>

#include "ZentorCore/api/Credentials.h"
#include "ZentorCore/api/GeneratedKeyPair.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QThreadPool;

namespace zentor {

class AppAccounts;

// The state and behaviour of the onboarding sheet: the three ids, the key (loaded from a
// file, pasted, imported or made here), the connection test and the save. The sheet's widgets
// only show this state and call these operations.
//
// A test result belongs to the credentials that were tested: editing an id or changing the
// key sets it back to idle, and a test still running for the old values is forgotten when it
// answers, so "Save and continue" is only ever enabled for the credentials shown.
class OnboardingModel : public QObject {
    Q_OBJECT

public:
    enum class Mode { importKey, create };

    struct Test {
        enum class Kind { idle, running, ok, failed };
        Kind kind = Kind::idle;
        std::string text;
        friend bool operator==(const Test&, const Test&) = default;
        static Test idle() { return {}; }
        static Test running() { return {Kind::running, {}}; }
        static Test ok(std::string text) { return {Kind::ok, std::move(text)}; }
        static Test failed(std::string text) { return {Kind::failed, std::move(text)}; }
    };

    static constexpr const char* noKeyStatus = "No key loaded";
    static constexpr const char* invalidKeyStatus = "That is not a valid EC P-256 private key";
    static constexpr const char* unreadableFileStatus = "Could not read that file";
    static constexpr const char* emptyClipboardStatus = "The clipboard has no text";
    static constexpr const char* pastedSource = "Pasted key";
    static constexpr const char* configKeySource = "~/.config/zentor/private-key.pem";

    static std::string modeLabel(Mode mode);
    static const std::vector<Mode>& allModes();

    // `configDirectory`: where the developer import looks; empty means
    // FileCredentialStore::defaultDirectory() at the time of each use.
    explicit OnboardingModel(AppAccounts* accounts, std::filesystem::path configDirectory = {},
                             QObject* parent = nullptr);
    ~OnboardingModel() override;

    Mode mode() const { return mode_; }
    const std::string& clientId() const { return clientId_; }
    const std::string& teamId() const { return teamId_; }
    const std::string& keyId() const { return keyId_; }
    const std::string& privateKeyPEM() const { return privateKeyPEM_; }
    const std::string& keyStatus() const { return keyStatus_; }
    const std::optional<GeneratedKeyPair>& generated() const { return generated_; }
    const Test& test() const { return test_; }
    bool saving() const { return saving_; }
    // Why the last save failed, until the next save, test or edit. The test still holds, so
    // the user may save again once the cause is fixed (a password manager started, say).
    const std::optional<std::string>& saveFailure() const { return saveFailure_; }
    bool devImportAvailable() const { return devImportAvailable_; }

    // The trimmed ids with the key as held; nothing while an id or the key is empty.
    std::optional<Credentials> credentials() const;
    bool canTest() const;
    bool canSave() const;
    // "Cancel" is offered only once credentials are stored.
    bool cancelOffered() const;

    // Switching the mode resets the test; the first switch to create makes a key pair.
    void setMode(Mode mode);
    void setClientId(const std::string& text);
    void setTeamId(const std::string& text);
    void setKeyId(const std::string& text);

    // Accepts a key text when it holds an EC P-256 private key (kept exactly as given).
    void useKey(const std::string& text, const std::string& source);
    void generateKey();
    // The clipboard's plain text, nothing when it holds none.
    void pasteKey(const std::optional<std::string>& clipboardText);
    // Reads a chosen file off the main thread and then uses it as the key.
    void readKeyFile(const std::filesystem::path& file);
    // Whether the configuration folder holds "credentials.json"; checked when the sheet shows.
    void checkDevImport();

    void runTest();
    void save();
    void importFromConfig();

    std::filesystem::path configDirectory() const;

signals:
    void changed();
    // The credentials were saved; the sheet closes.
    void finished();

private:
    void setTest(Test test);
    void setPrivateKey(std::string pem);
    void credentialsEdited();
    void startTest(const Credentials& credentials, bool saveAfter);

    QPointer<AppAccounts> accounts_;
    std::filesystem::path configDirectory_;
    std::unique_ptr<QThreadPool> pool_;

    Mode mode_ = Mode::importKey;
    std::string clientId_;
    std::string teamId_;
    std::string keyId_;
    std::string privateKeyPEM_;
    std::string keyStatus_ = noKeyStatus;
    std::optional<GeneratedKeyPair> generated_;
    Test test_;
    bool saving_ = false;
    std::optional<std::string> saveFailure_;
    bool devImportAvailable_ = false;
    // Bumped by every change of the ids or the key; a test answer for an older value is dropped.
    std::uint64_t edits_ = 0;
};

}  // namespace zentor
