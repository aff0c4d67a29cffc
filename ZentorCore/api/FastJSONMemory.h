#pragma once

#include <cstddef>

namespace zentor {

// The largest answer, in bytes, each idle parser of the fast reader can hold without growing,
// summed over the idle parsers: 0 when none holds buffers.
std::size_t idleFastParserCapacity();

// Frees the buffers of the fast reader's idle parsers (each holds several times the largest
// answer it read). Parsers in use are kept and go back to the pool as usual.
void releaseIdleFastParsers();

}  // namespace zentor
