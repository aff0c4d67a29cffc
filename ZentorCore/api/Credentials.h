#pragma once

#include "ZentorCore/platform/Error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// What the Apple Ads API is reached with: the three ids from the Apple Ads console, the EC
// P-256 private key whose public half was uploaded there, and optionally the ad account to
// act on.
struct Credentials {
    std::string clientId;
    std::string teamId;
    std::string keyId;
    std::string privateKeyPEM;  // PEM, or another form PrivateKeyLoader accepts
    std::optional<std::int64_t> adAccountId;

    bool operator==(const Credentials&) const = default;
};

// Where credentials are read from.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual Credentials load() = 0;
};

// A store that can also keep and forget credentials. May block (the keychain); call it off
// the main thread.
class WritableCredentialStore : public CredentialStore {
public:
    virtual void save(const Credentials& credentials) = 0;
    // Removes what is stored; nothing stored is not an error.
    virtual void remove() = 0;
};

// Loading or storing credentials failed in a way the user can fix. The description is the
// sentence shown; the missing-file and invalid-file cases end with the setup instructions of
// the configuration files, but not the unreadable keyring item, which no file mends.
class CredentialError : public Error {
public:
    enum class Kind { missingFile, invalidFile, badKey, notStored };

    // `path` is the full path of the file that does not exist.
    static CredentialError missingFile(const std::string& path);
    // `problem` says what is wrong with the file.
    static CredentialError invalidFile(const std::string& problem);
    // The keyring holds an item that is not saved credentials. An invalid file for the model,
    // whose description names the keyring and what replaces the item: connecting again.
    static CredentialError unreadableItem();
    // `problem` says what is wrong with the key (or the client-secret lifetime).
    static CredentialError badKey(const std::string& problem);
    static CredentialError notStored();

    // The eleven lines telling the user how to create the configuration files.
    static const std::string& setupInstructions();

    Kind kind() const { return kind_; }
    // The case's text: the path, or what is wrong; empty for notStored.
    const std::string& detail() const { return detail_; }

private:
    CredentialError(Kind kind, std::string detail, const std::string& description)
        : Error(description), kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::string detail_;
};

// The JSON record both writable stores keep: "clientId", "teamId", "keyId", "privateKeyPEM"
// (texts) and "adAccountId" (a number, left out when absent). Compact JSON.
std::string encodeCredentialsPayload(const Credentials& credentials);
// Reads that record: the four texts are required, "adAccountId" is an optional whole number
// (null counts as absent), other members are ignored. Nothing when the text is not such a record.
std::optional<Credentials> decodeCredentialsPayload(std::string_view json);

// The read-only store of the configuration folder: "credentials.json" with the ids and
// "private-key.pem" with the key, as the setup instructions describe.
class FileCredentialStore : public CredentialStore {
public:
    explicit FileCredentialStore(std::filesystem::path directory) : directory(std::move(directory)) {}

    // $ZENTOR_CONFIG_DIR when set and not empty, else ~/.config/zentor (worked out anew on
    // every use).
    static std::filesystem::path defaultDirectory();

    // Throws CredentialError (missingFile, invalidFile) or FileError when the key file
    // cannot be read as UTF-8 text.
    Credentials load() override;

    std::filesystem::path directory;
};

// A writable store in one JSON file, private to the user (mode 0600 from its creation on).
class JSONFileCredentialStore : public WritableCredentialStore {
public:
    explicit JSONFileCredentialStore(std::filesystem::path url) : url(std::move(url)) {}

    // "app-debug-credentials.json" in FileCredentialStore::defaultDirectory().
    static std::filesystem::path defaultURL();

    // Throws CredentialError::notStored when the file does not exist and invalidFile when it
    // does not hold the credentials record.
    Credentials load() override;
    // Creates the folder (0700) when missing, then writes the file atomically with mode
    // 0600. An existing file that does not hold a credentials record is first moved aside
    // ("<name>.unreadable-<time>") so nothing that might be recovered is lost. Throws FileError.
    void save(const Credentials& credentials) override;
    // Removes the file; a missing file is fine. Throws FileError.
    void remove() override;

    std::filesystem::path url;
};

}  // namespace zentor
