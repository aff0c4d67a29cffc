#pragma once

#include <string>
#include <string_view>

namespace zentor {

// A sort key of a name under the current default locale's collation at secondary strength
// (letter case ignored, accents not): comparing two keys as byte strings orders the names
// as people of that locale expect. Each thread keeps its own collator.
std::string nameCollationKey(std::string_view name);
// The same with numeric ordering: a run of digits compares by its value ("2" before "10").
std::string naturalCollationKey(std::string_view name);

}  // namespace zentor
