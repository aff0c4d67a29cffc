#pragma once

#include <exception>
#include <string>

namespace zentor {

// The user sentence of an error met talking to RevenueCat (a sign-in's, a key check's, a
// request's or the keyring's), as shown in the settings and the campaigns.
std::string revenueCatErrorMessage(const std::exception_ptr& error);
// The technical detail of the same error, for the "Details" disclosure.
std::string revenueCatErrorDetails(const std::exception_ptr& error);

}  // namespace zentor
