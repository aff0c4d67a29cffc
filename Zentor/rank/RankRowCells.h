#pragma once

#include "ZentorCore/rank/KeywordRows.h"

#include <string>
#include <vector>

namespace zentor {

class NameMask;

// The column titles of a copied keyword row, in the order of rankRowCells.
const std::vector<std::string>& rankCopyHeaders();

// The fifteen text cells of one keyword row as copies give them; names through the mask.
std::vector<std::string> rankRowCells(const KeywordRow& row, NameMask& mask);

}  // namespace zentor
