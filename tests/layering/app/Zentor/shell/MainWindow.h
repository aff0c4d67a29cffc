#pragma once
#include "Zentor/rank/KeywordTable.h"
#include "Zentor/bids/RaiseBidsSheet.h"
