#include "ZentorCore/api/Credentials.h"

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/LenientJSONTemplates.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/Folders.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Unicode.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace zentor {

namespace fs = std::filesystem;

// ---- CredentialError ----

const std::string& CredentialError::setupInstructions() {
    static const std::string text =
        "Vantiro needs Apple Ads API credentials. Create two files in ~/.config/zentor/ :\n"
        "\n"
        "  credentials.json   {\"clientId\": \"SEARCHADS.\xE2\x80\xA6\", \"teamId\": \"SEARCHADS.\xE2\x80\xA6\", "
        "\"keyId\": \"\xE2\x80\xA6\", \"adAccountId\": 123456789}\n"
        "                     (adAccountId is optional)\n"
        "  private-key.pem    the EC private key whose public key you uploaded to Apple Ads\n"
        "\n"
        "Find clientId, teamId and keyId in Apple Ads > Account Settings > API.\n"
        "Create the key pair with:\n"
        "  openssl ecparam -genkey -name prime256v1 -noout -out private-key.pem\n"
        "  openssl ec -in private-key.pem -pubout -out public-key.pem\n"
        "Paste public-key.pem into Account Settings > API. Keep private-key.pem private.";
    return text;
}

CredentialError CredentialError::missingFile(const std::string& path) {
    return CredentialError(Kind::missingFile, path,
                           "Credentials file not found: " + path + "\n\n" + setupInstructions());
}

CredentialError CredentialError::invalidFile(const std::string& problem) {
    return CredentialError(Kind::invalidFile, problem,
                           "Credentials problem: " + problem + "\n\n" + setupInstructions());
}

CredentialError CredentialError::unreadableItem() {
    return CredentialError(Kind::invalidFile, "the keyring item could not be read",
                           "Credentials problem: the saved credentials in the keyring could not be read. Connect to "
                           "Apple Ads again to replace them.");
}

CredentialError CredentialError::badKey(const std::string& problem) {
    return CredentialError(Kind::badKey, problem, "Private key problem: " + problem);
}

CredentialError CredentialError::notStored() {
    return CredentialError(Kind::notStored, "", "No credentials are saved in the keyring yet.");
}

// ---- the shared JSON record ----

namespace {

// A JSON number that is a whole 64-bit integer.
std::optional<std::int64_t> wholeNumber(const Json& value) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (std::trunc(number) != number) return std::nullopt;
        return truncatedToInt(number);
    }
    return std::nullopt;
}

std::optional<Json> parsedOrNothing(std::string_view text) {
    try {
        return parseJSON(text);
    } catch (const JSONDecodingError&) {
        return std::nullopt;
    }
}

}  // namespace

std::string encodeCredentialsPayload(const Credentials& credentials) {
    Json json = Json::object();
    json["clientId"] = credentials.clientId;
    json["teamId"] = credentials.teamId;
    json["keyId"] = credentials.keyId;
    json["privateKeyPEM"] = credentials.privateKeyPEM;
    putOptional(json, "adAccountId", credentials.adAccountId);
    return dumpJSON(json);
}

std::optional<Credentials> decodeCredentialsPayload(std::string_view text) {
    auto json = parsedOrNothing(text);
    if (!json || !json->is_object()) return std::nullopt;
    Credentials credentials;
    struct Field {
        const char* key;
        std::string* target;
    };
    for (const Field& field :
         {Field{"clientId", &credentials.clientId}, Field{"teamId", &credentials.teamId},
          Field{"keyId", &credentials.keyId}, Field{"privateKeyPEM", &credentials.privateKeyPEM}}) {
        const Json* value = member(*json, field.key);
        if (value == nullptr || !value->is_string()) return std::nullopt;
        *field.target = value->get<std::string>();
    }
    if (const Json* account = member(*json, "adAccountId"); account != nullptr && !account->is_null()) {
        auto number = wholeNumber(*account);
        if (!number) return std::nullopt;
        credentials.adAccountId = number;
    }
    return credentials;
}

// ---- FileCredentialStore ----

namespace {

bool itemExists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

// A whole file; FileError when it cannot be read (a folder of that name included).
std::string readWholeFile(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) throw FileError("Could not read " + path.string() + ": it is a folder.");
    auto text = readFileIfExists(path);
    if (!text) throw FileError("Could not read " + path.string() + ": the file does not exist.");
    return std::move(*text);
}

// "credentials.json" as the configuration folder holds it: every key optional, the ids as
// texts (another kind of value makes the file invalid) and the account id leniently.
struct FileModel {
    std::optional<std::string> clientId;
    std::optional<std::string> teamId;
    std::optional<std::string> keyId;
    std::optional<std::int64_t> adAccountId;
};

std::optional<FileModel> decodeFileModel(std::string_view text) {
    auto json = parsedOrNothing(text);
    if (!json || !json->is_object()) return std::nullopt;
    FileModel model;
    struct Field {
        const char* key;
        std::optional<std::string>* target;
    };
    for (const Field& field :
         {Field{"clientId", &model.clientId}, Field{"teamId", &model.teamId}, Field{"keyId", &model.keyId}}) {
        const Json* value = member(*json, field.key);
        if (value == nullptr || value->is_null()) continue;
        if (!value->is_string()) return std::nullopt;
        *field.target = value->get<std::string>();
    }
    // The account id may come as a number or as decimal text; anything unreadable is simply absent.
    if (const Json* account = member(*json, "adAccountId"); account != nullptr) {
        if (auto number = wholeNumber(*account)) {
            model.adAccountId = number;
        } else if (account->is_string()) {
            model.adAccountId = parseInt(account->get_ref<const std::string&>());
        }
    }
    return model;
}

}  // namespace

fs::path FileCredentialStore::defaultDirectory() {
    const char* configured = std::getenv("ZENTOR_CONFIG_DIR");
    if (configured != nullptr && configured[0] != '\0') return fs::path(configured);
    return homeDirectory() / ".config" / "zentor";
}

Credentials FileCredentialStore::load() {
    const fs::path credentialsPath = directory / "credentials.json";
    const fs::path keyPath = directory / "private-key.pem";
    if (!itemExists(credentialsPath)) throw CredentialError::missingFile(credentialsPath.string());
    if (!itemExists(keyPath)) throw CredentialError::missingFile(keyPath.string());

    std::optional<FileModel> model;
    try {
        model = decodeFileModel(readWholeFile(credentialsPath));
    } catch (const FileError&) {
        model.reset();
    }
    if (!model) throw CredentialError::invalidFile("credentials.json is not valid JSON");

    std::vector<std::string> missing;
    if (!model->clientId || model->clientId->empty()) missing.emplace_back("clientId");
    if (!model->teamId || model->teamId->empty()) missing.emplace_back("teamId");
    if (!model->keyId || model->keyId->empty()) missing.emplace_back("keyId");
    if (!missing.empty()) {
        std::string names;
        for (const auto& name : missing) names += (names.empty() ? "" : ", ") + name;
        throw CredentialError::invalidFile("credentials.json is missing: " + names);
    }

    std::string key = readWholeFile(keyPath);
    if (!isValidUTF8(key)) throw FileError("Could not read " + keyPath.string() + ": it is not UTF-8 text.");
    return Credentials{*model->clientId, *model->teamId, *model->keyId, std::move(key), model->adAccountId};
}

// ---- JSONFileCredentialStore ----

fs::path JSONFileCredentialStore::defaultURL() {
    return FileCredentialStore::defaultDirectory() / "app-debug-credentials.json";
}

namespace {

std::string notValidJSON(const fs::path& url) { return url.filename().string() + " is not valid JSON"; }

}  // namespace

Credentials JSONFileCredentialStore::load() {
    if (!itemExists(url)) throw CredentialError::notStored();
    std::optional<Credentials> credentials;
    try {
        credentials = decodeCredentialsPayload(readWholeFile(url));
    } catch (const FileError&) {
        credentials.reset();
    }
    if (!credentials) throw CredentialError::invalidFile(notValidJSON(url));
    return std::move(*credentials);
}

void JSONFileCredentialStore::save(const Credentials& credentials) {
    if (itemExists(url)) {
        bool readable = false;
        try {
            readable = decodeCredentialsPayload(readWholeFile(url)).has_value();
        } catch (const FileError&) {
            readable = false;
        }
        if (!readable) moveAside(url);
    }
    // The file holds a private key: it is created with 0600, never widened and narrowed later,
    // in private folders made as needed.
    writeFileAtomically(url, encodeCredentialsPayload(credentials), AtomicWriteOptions{0600});
}

void JSONFileCredentialStore::remove() {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(url, ec))) return;
    fs::remove(url, ec);
    if (ec) throw FileError("Could not remove " + url.string() + ": " + ec.message());
}

}  // namespace zentor
