#include "Zentor/onboarding/model/OnboardingModel.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <QThreadPool>

#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/models/AppAccounts.h"
#include "ZentorCore/api/PrivateKey.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/Unicode.h"

#include <exception>
#include <system_error>
#include <utility>

namespace zentor {

namespace {

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

struct FileText {
    std::optional<std::string> text;
};

struct ConfigLoad {
    std::optional<Credentials> credentials;
    std::string error;
};

}  // namespace

std::string OnboardingModel::modeLabel(Mode mode) {
    return mode == Mode::importKey ? "I have a key" : "Create a new key";
}

const std::vector<OnboardingModel::Mode>& OnboardingModel::allModes() {
    static const std::vector<Mode> modes{Mode::importKey, Mode::create};
    return modes;
}

OnboardingModel::OnboardingModel(AppAccounts* accounts, std::filesystem::path configDirectory, QObject* parent)
    : QObject(parent),
      accounts_(accounts),
      configDirectory_(std::move(configDirectory)),
      pool_(std::make_unique<QThreadPool>()) {
    pool_->setMaxThreadCount(1);
}

OnboardingModel::~OnboardingModel() { pool_->waitForDone(); }

std::filesystem::path OnboardingModel::configDirectory() const {
    return configDirectory_.empty() ? FileCredentialStore::defaultDirectory() : configDirectory_;
}

std::optional<Credentials> OnboardingModel::credentials() const {
    Credentials credentials;
    credentials.clientId = trimmed(clientId_);
    credentials.teamId = trimmed(teamId_);
    credentials.keyId = trimmed(keyId_);
    if (credentials.clientId.empty() || credentials.teamId.empty() || credentials.keyId.empty() ||
        privateKeyPEM_.empty()) {
        return std::nullopt;
    }
    credentials.privateKeyPEM = privateKeyPEM_;
    return credentials;
}

bool OnboardingModel::canTest() const { return credentials().has_value() && test_.kind != Test::Kind::running; }

bool OnboardingModel::canSave() const { return test_.kind == Test::Kind::ok && !saving_; }

bool OnboardingModel::cancelOffered() const { return accounts_ && accounts_->hasCredentials(); }

void OnboardingModel::setTest(Test test) {
    if (test == test_ && !saveFailure_) return;
    test_ = std::move(test);
    saveFailure_.reset();
    emit changed();
}

void OnboardingModel::credentialsEdited() {
    ++edits_;
    // A result, or a test still on its way, speaks for values that are no longer shown.
    test_ = Test::idle();
    saveFailure_.reset();
    emit changed();
}

void OnboardingModel::setPrivateKey(std::string pem) {
    if (pem == privateKeyPEM_) return;
    privateKeyPEM_ = std::move(pem);
    credentialsEdited();
}

void OnboardingModel::setMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    test_ = Test::idle();
    saveFailure_.reset();
    if (mode_ == Mode::create && !generated_) {
        generateKey();
    }
    emit changed();
}

void OnboardingModel::setClientId(const std::string& text) {
    if (text == clientId_) return;
    clientId_ = text;
    credentialsEdited();
}

void OnboardingModel::setTeamId(const std::string& text) {
    if (text == teamId_) return;
    teamId_ = text;
    credentialsEdited();
}

void OnboardingModel::setKeyId(const std::string& text) {
    if (text == keyId_) return;
    keyId_ = text;
    credentialsEdited();
}

void OnboardingModel::useKey(const std::string& text, const std::string& source) {
    try {
        (void)PrivateKeyLoader::load(text);
    } catch (const std::exception&) {
        keyStatus_ = invalidKeyStatus;
        setPrivateKey({});
        emit changed();
        return;
    }
    keyStatus_ = source + " (EC P-256 key loaded)";
    setPrivateKey(text);
    test_ = Test::idle();
    emit changed();
}

void OnboardingModel::generateKey() {
    generated_ = GeneratedKeyPair::generate();
    setPrivateKey(generated_->privateKeyPEM);
    test_ = Test::idle();
    emit changed();
}

void OnboardingModel::pasteKey(const std::optional<std::string>& clipboardText) {
    if (!clipboardText || clipboardText->empty()) {
        keyStatus_ = emptyClipboardStatus;
        emit changed();
        return;
    }
    useKey(*clipboardText, pastedSource);
}

void OnboardingModel::readKeyFile(const std::filesystem::path& file) {
    runThenApplyOnMainThread(
        pool_.get(), this,
        [file]() {
            FileText read;
            try {
                std::optional<std::string> text = readFileIfExists(file);
                if (text && isValidUTF8(*text)) read.text = std::move(text);
            } catch (const std::exception&) {
                read.text = std::nullopt;
            }
            return read;
        },
        [this, file](FileText read) {
            if (!read.text) {
                keyStatus_ = unreadableFileStatus;
                emit changed();
                return;
            }
            useKey(*read.text, file.filename().string());
        });
}

void OnboardingModel::checkDevImport() {
    std::error_code error;
    const bool available = std::filesystem::exists(configDirectory() / "credentials.json", error);
    if (available == devImportAvailable_) return;
    devImportAvailable_ = available;
    emit changed();
}

void OnboardingModel::runTest() {
    const std::optional<Credentials> entered = credentials();
    if (!entered || test_.kind == Test::Kind::running) return;
    startTest(*entered, false);
}

void OnboardingModel::startTest(const Credentials& tested, bool saveAfter) {
    if (!accounts_) return;
    setTest(Test::running());
    const std::uint64_t edits = edits_;
    QPointer<OnboardingModel> self(this);
    accounts_->testConnection(tested, [self, edits, saveAfter](const ConnectionTestResult& result) {
        // Dropped when the sheet is gone or the ids or key were edited while it ran.
        if (self.isNull() || edits != self->edits_) return;
        self->setTest(result.ok ? Test::ok(result.text) : Test::failed(result.text));
        if (result.ok && saveAfter) self->save();
    });
}

void OnboardingModel::save() {
    const std::optional<Credentials> entered = credentials();
    // Only what the last test passed with is saved.
    if (!entered || !accounts_ || !canSave()) return;
    saving_ = true;
    saveFailure_.reset();
    emit changed();
    QPointer<OnboardingModel> self(this);
    accounts_->connect(*entered, [self](const std::optional<std::string>& error) {
        if (self.isNull()) return;
        if (error) {
            // The connection test still holds: a failed save (no password manager, a locked
            // keyring) is fixed outside the sheet, and then the same credentials are saved.
            self->saving_ = false;
            self->saveFailure_ = *error;
            emit self->changed();
            return;
        }
        // The key text leaves the sheet's memory before the sheet closes.
        self->privateKeyPEM_.clear();
        self->saving_ = false;
        emit self->changed();
        emit self->finished();
    });
}

void OnboardingModel::importFromConfig() {
    runThenApplyOnMainThread(
        pool_.get(), this,
        [directory = configDirectory()]() {
            ConfigLoad load;
            try {
                load.credentials = FileCredentialStore(directory).load();
            } catch (const std::exception& error) {
                load.error = error.what();
            }
            return load;
        },
        [this](ConfigLoad load) {
            if (!load.credentials) {
                setTest(Test::failed(load.error));
                return;
            }
            setClientId(load.credentials->clientId);
            setTeamId(load.credentials->teamId);
            setKeyId(load.credentials->keyId);
            useKey(load.credentials->privateKeyPEM, configKeySource);
            // Tested exactly as loaded; the save that follows uses what the fields now hold.
            startTest(*load.credentials, true);
        });
}

}  // namespace zentor
