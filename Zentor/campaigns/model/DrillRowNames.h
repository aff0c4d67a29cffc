#pragma once

#include "ZentorCore/drill/DrillRow.h"

namespace zentor {

class NameMask;

// How drill rows are named through the Hide Names mask; the mask must outlive the result.
DrillRowMask drillRowMask(NameMask& mask);

}  // namespace zentor
