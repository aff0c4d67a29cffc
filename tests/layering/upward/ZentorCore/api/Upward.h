#pragma once
#include "ZentorCore/platform/Decimal.h"
#include "ZentorCore/rank/Model.h"
