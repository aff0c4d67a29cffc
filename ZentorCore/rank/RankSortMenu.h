#pragma once

#include "ZentorCore/rank/KeywordRows.h"

#include <vector>

namespace zentor {

// The bold board's Sort menu: one item per key, a check mark on the key sorted by first, and
// a pick that sorts by that key alone.
namespace RankSortMenu {

// Verdict, Rank, Share, Popularity, Impressions, Spend, Bid, Keyword, in menu order.
const std::vector<KeywordSortKey>& items();

// The order sorts by `key` first. An empty order has no current item; the direction does not
// matter.
bool isCurrent(const KeywordSortOrder& order, KeywordSortKey key);

// The order after picking `key`: that key alone, ascending, or flipped from the first
// comparator's direction when it is already current. Later keys of the old order are dropped.
KeywordSortOrder pickSort(KeywordSortKey key, const KeywordSortOrder& current);

}  // namespace RankSortMenu

}  // namespace zentor
