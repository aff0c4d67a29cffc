#include "ZentorCore/rank/RankSortMenu.h"

namespace zentor::RankSortMenu {

const std::vector<KeywordSortKey>& items() {
    static const std::vector<KeywordSortKey> keys{
        KeywordSortKey::verdict,     KeywordSortKey::rank,  KeywordSortKey::share, KeywordSortKey::popularity,
        KeywordSortKey::impressions, KeywordSortKey::spend, KeywordSortKey::bid,   KeywordSortKey::keyword};
    return keys;
}

bool isCurrent(const KeywordSortOrder& order, KeywordSortKey key) { return !order.empty() && order.front().key == key; }

KeywordSortOrder pickSort(KeywordSortKey key, const KeywordSortOrder& current) {
    const bool reverse = isCurrent(current, key) ? !current.front().reverse : false;
    return {KeywordSortComparator{key, reverse}};
}

}  // namespace zentor::RankSortMenu
