#pragma once

#include <utility>

namespace zentor {

// Stores `value` in `field` and tells whether it differed; an equal value is left alone so
// that its observers are not told.
template <typename T>
bool assignIfChanged(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}

}  // namespace zentor
