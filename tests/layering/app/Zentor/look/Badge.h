#pragma once
#include "Zentor/session/AppSession.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/models/AppModel.h"
