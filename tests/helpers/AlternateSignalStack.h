#pragma once

#include <signal.h>

namespace zentor::test {

// Whether the calling thread has an alternate signal stack to take signals on.
inline bool hasAlternateSignalStack() {
    stack_t current{};
    return ::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0;
}

}  // namespace zentor::test
