#pragma once
#include "ZentorCore/creation/Form.h"
#include "ZentorCore/bids/Plan.h"
