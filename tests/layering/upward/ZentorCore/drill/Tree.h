#pragma once
#include "ZentorCore/rank/Model.h"
