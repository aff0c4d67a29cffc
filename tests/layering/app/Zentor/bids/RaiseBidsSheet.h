#pragma once
#include "Zentor/session/AppSession.h"
