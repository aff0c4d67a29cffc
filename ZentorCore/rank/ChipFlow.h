#pragma once

#include <limits>
#include <vector>

namespace zentor::ChipFlow {

// One item's ideal size.
struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// Where one item goes: its line (from 0) and its frame, lines stacked from the top.
struct Frame {
    int line = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const Frame&, const Frame&) = default;
};

// The frames of the items in order, with the width and height they use together.
struct Arrangement {
    std::vector<Frame> frames;
    double width = 0;
    double height = 0;

    friend bool operator==(const Arrangement&, const Arrangement&) = default;
};

// Items at their ideal sizes from the left, `spacing` apart, starting a new line (`lineSpacing`
// below the tallest item of the one before) when an item would end strictly beyond `maxWidth`.
// The first item of a line stays there however wide it is, so the width used may exceed
// `maxWidth`; lines are top-aligned. Without a width everything is on one line.
Arrangement arrange(const std::vector<Size>& sizes, double spacing, double lineSpacing,
                    double maxWidth = std::numeric_limits<double>::infinity());

// Where one item goes: its line (from 0), its left edge and its width.
struct Place {
    int line = 0;
    int x = 0;
    int width = 0;

    friend bool operator==(const Place&, const Place&) = default;
};

// Items of the given widths from the left, `spacing` apart, onto as many lines of `available`
// points as they need: an item that does not fit after the others of its line starts the next.
// An item wider than a whole line gets a line of its own, no wider than `available`.
std::vector<Place> place(const std::vector<int>& widths, int spacing, int available);

// How many lines the places use (0 for no items).
int lineCount(const std::vector<Place>& places);

}  // namespace zentor::ChipFlow
