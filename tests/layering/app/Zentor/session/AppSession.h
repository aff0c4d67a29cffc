#pragma once
#include "Zentor/rank/KeywordTable.h"
#include "Zentor/support/model/NotesModel.h"
