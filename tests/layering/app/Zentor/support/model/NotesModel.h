#pragma once
#include "Zentor/foundation/NameMask.h"
