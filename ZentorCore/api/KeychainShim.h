#pragma once

#include "ZentorCore/platform/HTTP.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zentor {

// Keychain statuses, as 32-bit signed codes (0 is success). The system shim maps what the
// Secret Service says onto these, so the wrapper's rules read the same on every platform.
namespace KeychainStatus {
inline constexpr std::int32_t success = 0;
inline constexpr std::int32_t itemNotFound = -25300;
inline constexpr std::int32_t duplicateItem = -25299;
inline constexpr std::int32_t interactionRequired = -25315;
inline constexpr std::int32_t interactionNotAllowed = -25308;  // locked, and we never prompt
inline constexpr std::int32_t noDefaultKeychain = -25307;
inline constexpr std::int32_t notAvailable = -25291;  // no Secret Service to talk to
inline constexpr std::int32_t authFailed = -25293;
inline constexpr std::int32_t invalidOwnerEdit = -25244;
inline constexpr std::int32_t noAccessForItem = -25243;
inline constexpr std::int32_t userCanceled = -128;  // a prompt was dismissed
inline constexpr std::int32_t decode = -26275;
inline constexpr std::int32_t internalComponent = -2070;

// The keychain cannot be used without the user (locked, unavailable).
bool isLocked(std::int32_t status);
// There is no such item.
bool isNotFound(std::int32_t status);
// The item exists but this application may not read or change it.
bool isNotAccessible(std::int32_t status);

// The platform's sentence for a status, or nothing for a status it does not describe.
std::optional<std::string> message(std::int32_t status);
}  // namespace KeychainStatus

struct KeychainCopyResult {
    std::int32_t status = KeychainStatus::success;
    std::optional<Bytes> data;
};

// The four generic-password calls the keychain wrapper needs, addressed by service and
// account, so the wrapper's logic can run against an in-memory keychain in tests.
class KeychainShim {
public:
    virtual ~KeychainShim() = default;
    virtual KeychainCopyResult copy(const std::string& service, const std::string& account) = 0;
    virtual std::int32_t add(const std::string& service, const std::string& account, const Bytes& data) = 0;
    virtual std::int32_t update(const std::string& service, const std::string& account, const Bytes& data) = 0;
    virtual std::int32_t remove(const std::string& service, const std::string& account) = 0;
};

}  // namespace zentor
