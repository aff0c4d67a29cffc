#pragma once
#include "ZentorCore/drill/Tree.h"
#include "Zentor/shell/AppModel.h"
