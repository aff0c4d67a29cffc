#pragma once
#include "Zentor/bids/RaiseBidsSheet.h"
#include "Zentor/rank/KeywordTableModel.h"
#include "Zentor/support/model/NotesModel.h"
#include "Zentor/look/Badge.h"
#include "Zentor/models/AppModel.h"
