#include "ZentorCore/platform/Clock.h"

namespace zentor {

Clock systemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

}  // namespace zentor
