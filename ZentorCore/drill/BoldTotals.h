#pragma once

#include "ZentorCore/drill/LookNumbers.h"

#include <optional>
#include <string>
#include <vector>

namespace zentor::BoldTotals {

// The theme colour a bar segment is filled with.
enum class SegmentColor { accent, text3, goodFill, badFill };

// One part of the money bar: its weight (never negative), its money text and colour.
struct Segment {
    std::string label;
    double amount = 0;
    std::string text;
    SegmentColor color = SegmentColor::accent;

    friend bool operator==(const Segment&, const Segment&) = default;
};

// Where the money went, in bar order: with net numbers the spend, Apple's share and what is
// kept (or, at a loss, what sales covered and what they did not); without them the spend and
// the profit (or the covered and uncovered spend). Empty without a profit tile, while it is a
// placeholder, without revenue, or when spend and revenue are in different currencies.
std::vector<Segment> segments(const LookNumbers& numbers);
// The segments the bar and legend draw: those above 0.
std::vector<Segment> shownSegments(const LookNumbers& numbers);

// How a headline value is coloured.
enum class Tint { primary, good, bad };

// One number of the money card's headline.
struct Stat {
    TotalsTile tile;
    std::string label;  // shown instead of the tile's own
    int size = 18;
    Tint tint = Tint::primary;

    friend bool operator==(const Stat&, const Stat&) = default;
};

// The headline of the money card: the profit (30) with revenue and return (18); else revenue
// (30) with spend (18); else spend alone (30). Nothing without a spend tile.
std::vector<Stat> headline(const LookNumbers& numbers);

// What follows the headline: nothing, the empty track of a profit still loading, or the bar.
enum class Bar { none, loadingTrack, segments };
Bar bar(const LookNumbers& numbers);

// Impressions, taps, installs and trials, as far as the funnel has them.
std::vector<TotalsTile> funnelSteps(const LookNumbers& numbers);

// One fact under the funnel card's steps.
struct FunnelFact {
    std::string label;
    std::string value;
    bool placeholder = false;

    friend bool operator==(const FunnelFact&, const FunnelFact&) = default;
};

// The cost per install and purchases as far as the funnel has them, then the tap rate when
// there were impressions and no funnel number is still loading.
std::vector<FunnelFact> funnelFacts(const LookNumbers& numbers);

}  // namespace zentor::BoldTotals
