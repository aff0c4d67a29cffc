#pragma once
#include "ZentorCore/drill/Tree.h"
#include "ZentorCore/rank/Model.h"
