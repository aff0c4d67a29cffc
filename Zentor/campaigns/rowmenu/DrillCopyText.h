#pragma once

#include "ZentorCore/drill/DrillColumn.h"
#include "ZentorCore/drill/DrillRow.h"

#include <string>
#include <string_view>

namespace zentor {

// What the drill table copies of one column of a row: the display form (compact counts,
// rounded money, one-decimal percentages), the en dash for a missing value. `mask` names the
// ad group while Hide Names is on (null when names show); `localeId` names the countries.
std::string copyText(DrillColumn column, const DrillRow& row, const DrillRowMask* mask, std::string_view localeId);

}  // namespace zentor
