#pragma once

#include <stdexcept>
#include <string>

namespace zentor {

// Base of every error the application raises. The description is the sentence a user may
// see; it is fixed when the error is made, so what() can hand it out without allocating.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& description) : std::runtime_error(description) {}
    std::string description() const { return what(); }
};

// A JSON answer or file that does not have the expected shape. The description is the
// reader's own short account ("id" for a missing identifier, "expected an object", ...).
class JSONDecodingError : public Error {
public:
    using Error::Error;
};

// A stop request reached a wait or a transfer. No screen shows it; callers just end quietly.
class CancelledError : public Error {
public:
    CancelledError() : Error("The operation was cancelled.") {}
};

}  // namespace zentor
