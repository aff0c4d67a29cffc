#pragma once
#include "ZentorCore/drill/Tree.h"
#include "ZentorCore/text/Trim.h"
