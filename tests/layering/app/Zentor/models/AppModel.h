#pragma once
#include "Zentor/session/AppSession.h"
#include "Zentor/support/model/NotesModel.h"
#include "Zentor/rank/KeywordTable.h"
