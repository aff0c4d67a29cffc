#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace zentor::RatioSplit {

// Below this width two side-by-side children are measured as if they had this much room, so
// that their heights stay those of a usable window.
inline constexpr double measureFloor = 640;
// The width a row answers when asked without a width.
inline constexpr double openWidth = 800;

// The widths of the first and the second child.
struct Split {
    double first = 0;
    double second = 0;

    friend bool operator==(const Split&, const Split&) = default;
};

// The widths of `count` children side by side, `spacing` apart, in `width`: the room left by the
// gaps (nothing when negative) shared by `weights`, or equally when there is not one weight per
// child.
std::vector<double> weighted(double width, const std::vector<double>& weights, std::size_t count, double spacing);

// Splits `width` less `spacing` (nothing when negative) so that first : second = ratio : 1.
Split place(double width, double ratio, double spacing);

struct Measure {
    double width = 0;  // the answer's width
    Split split;       // the widths the children are measured at

    friend bool operator==(const Measure&, const Measure&) = default;
};

// The answer's width is the proposed one (openWidth without one); the children are measured
// on a split of at least measureFloor.
Measure measure(std::optional<double> proposedWidth, double ratio, double spacing);

}  // namespace zentor::RatioSplit
