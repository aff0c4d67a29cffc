#pragma once
#include "ZentorCore/platform/Decimal.h"
#include "ZentorCore/api/Upward.h"
