#pragma once

#include "ZentorCore/platform/Error.h"

#include <exception>
#include <string>

namespace zentor {

// A captured error that only says work was stopped: no one is told of it.
inline bool isCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The sentence of a captured error; `fallback` for one that carries none.
inline std::string errorDescription(const std::exception_ptr& error, const std::string& fallback) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return fallback;
    }
}

}  // namespace zentor
