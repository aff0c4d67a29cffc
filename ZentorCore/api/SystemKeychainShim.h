#pragma once

#include "ZentorCore/api/KeychainShim.h"

namespace zentor {

// The keychain shim over the desktop's Secret Service (gnome-keyring, KWallet), through
// libsecret. Items carry the attributes "service" and "account". It never unlocks anything
// and never shows a prompt: a locked item or collection answers
// KeychainStatus::interactionNotAllowed, a missing Secret Service notAvailable, a missing
// item itemNotFound, a dismissed prompt userCanceled. There is no fallback to a plain file.
// The calls block on D-Bus: keep them off the main thread.
class SystemKeychainShim : public KeychainShim {
public:
    SystemKeychainShim() = default;

    KeychainCopyResult copy(const std::string& service, const std::string& account) override;
    std::int32_t add(const std::string& service, const std::string& account, const Bytes& data) override;
    std::int32_t update(const std::string& service, const std::string& account, const Bytes& data) override;
    std::int32_t remove(const std::string& service, const std::string& account) override;
};

}  // namespace zentor
