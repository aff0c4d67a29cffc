#include "ZentorCore/platform/FreedMemory.h"

#include <malloc.h>

namespace zentor {

void returnFreedMemoryToSystem() { malloc_trim(0); }

}  // namespace zentor
