#include "ZentorCore/platform/CountedNoun.h"

#include "ZentorCore/platform/NumberText.h"

namespace zentor {

std::string_view nounFor(std::int64_t count, std::string_view one, std::string_view many) {
    return count == 1 ? one : many;
}

std::string counted(std::int64_t count, std::string_view noun) {
    std::string text = formatInt(count) + " ";
    text += noun;
    if (count != 1) text += "s";
    return text;
}

std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
    std::string text = formatInt(count) + " ";
    text += nounFor(count, one, many);
    return text;
}

}  // namespace zentor
