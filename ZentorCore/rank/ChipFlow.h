#pragma once

#include <vector>

namespace zentor::ChipFlow {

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
