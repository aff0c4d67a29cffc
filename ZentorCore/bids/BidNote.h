#pragma once

#include <string>

namespace zentor {

// The note next to a keyword's bid about its last change.
struct BidNote {
    enum class Kind { raised, lowered, set, external };

    Kind kind = Kind::set;
    std::string line;
    std::string help;  // lines joined by line feeds
    bool isTest = false;
    std::string shortText;  // for narrow cells

    friend bool operator==(const BidNote&, const BidNote&) = default;
};

}  // namespace zentor
