#include "ZentorCore/api/SafeKeychain.h"

#include "ZentorCore/platform/NumberText.h"

namespace zentor {

// ---- statuses ----

bool KeychainStatus::isLocked(std::int32_t status) {
    return status == interactionRequired || status == interactionNotAllowed || status == noDefaultKeychain ||
           status == notAvailable;
}

bool KeychainStatus::isNotFound(std::int32_t status) { return status == itemNotFound; }

bool KeychainStatus::isNotAccessible(std::int32_t status) {
    return status == authFailed || status == invalidOwnerEdit || status == noAccessForItem || status == userCanceled;
}

std::optional<std::string> KeychainStatus::message(std::int32_t status) {
    switch (status) {
        case success: return "No error.";
        case itemNotFound: return "The specified item could not be found in the keyring.";
        case duplicateItem: return "The specified item already exists in the keyring.";
        case interactionRequired: return "User interaction is required, but is currently not allowed.";
        case interactionNotAllowed: return "User interaction is not allowed.";
        case noDefaultKeychain: return "A default keyring could not be found.";
        case notAvailable: return "No keyring is available. You may need to restart your computer.";
        case authFailed: return "The user name or passphrase you entered is not correct.";
        case invalidOwnerEdit: return "Invalid attempt to change the owner of this item.";
        case noAccessForItem: return "The specified item has no access control.";
        case userCanceled: return "User canceled the operation.";
        case decode: return "Unable to decode the provided data.";
        case internalComponent: return "An internal component failed.";
        default: return std::nullopt;
    }
}

// ---- errors ----

std::string KeychainStatusError::describe(std::int32_t status) {
    auto text = KeychainStatus::message(status);
    return "Keyring error: " + (text ? *text : "status " + formatInt(status));
}

KeychainStatusError::KeychainStatusError(std::int32_t status) : Error(describe(status)), status(status) {}

const std::string& KeychainLockedError::userMessage() {
    static const std::string text =
        "Your desktop's keyring is locked, so Vantiro can't read your saved Apple Ads login. Unlock it (log out and "
        "back in; if you changed your login password, update the keyring's password in your desktop's password "
        "manager), then click Try again.";
    return text;
}

const std::string& KeychainLockedError::noServiceMessage() {
    static const std::string text =
        "No password manager is running. Vantiro keeps your key in the desktop's keyring: start GNOME Keyring or "
        "KWallet and try again.";
    return text;
}

const std::string& KeychainLockedError::messageFor(std::int32_t status) {
    return status == KeychainStatus::notAvailable ? noServiceMessage() : userMessage();
}

// ---- SafeKeychain ----

namespace {

using namespace KeychainStatus;

[[noreturn]] void fail(std::int32_t status) {
    if (isLocked(status)) throw KeychainLockedError(status);
    throw KeychainStatusError(status);
}

}  // namespace

std::optional<Bytes> SafeKeychain::read() const {
    KeychainCopyResult second = shim->copy(service, secondAccount());
    if (second.status == success && second.data) return second.data;
    if (isLocked(second.status)) throw KeychainLockedError(second.status);
    if (!isNotFound(second.status) && !isNotAccessible(second.status)) throw KeychainStatusError(second.status);

    KeychainCopyResult plain = shim->copy(service, account);
    if (plain.status == success && plain.data) return plain.data;
    if (isLocked(plain.status)) throw KeychainLockedError(plain.status);
    if (isNotFound(plain.status) || isNotAccessible(plain.status)) return std::nullopt;
    throw KeychainStatusError(plain.status);
}

bool SafeKeychain::isReadable() const {
    try {
        return read().has_value();
    } catch (const Error&) {
        return false;
    }
}

void SafeKeychain::write(const Bytes& data) const {
    const std::int32_t second = shim->copy(service, secondAccount()).status;
    std::int32_t result = success;
    if (second == success) {
        result = shim->update(service, secondAccount(), data);
    } else if (isLocked(second)) {
        throw KeychainLockedError(second);
    } else if (isNotFound(second)) {
        const std::int32_t plain = shim->copy(service, account).status;
        if (plain == success) {
            result = shim->update(service, account, data);
        } else if (isLocked(plain)) {
            throw KeychainLockedError(plain);
        } else if (isNotFound(plain)) {
            result = shim->add(service, account, data);
        } else if (isNotAccessible(plain)) {
            // The plain item exists but is not ours to read: keep the data beside it.
            result = shim->add(service, secondAccount(), data);
        } else {
            throw KeychainStatusError(plain);
        }
    } else if (isNotAccessible(second)) {
        result = shim->add(service, secondAccount(), data);
    } else {
        throw KeychainStatusError(second);
    }
    if (result != success) fail(result);
}

void SafeKeychain::remove() const {
    for (const std::string& name : {secondAccount(), account}) {
        const std::int32_t status = shim->remove(service, name);
        if (status == success || isNotFound(status) || isNotAccessible(status)) continue;
        fail(status);
    }
}

}  // namespace zentor
