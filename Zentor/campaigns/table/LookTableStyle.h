#pragma once

#include "Zentor/look/AppLook.h"

class QTableView;

namespace zentor {

// Fits a drill table to the look: classic leaves the table as it was made, calm drops the
// alternating row backgrounds, and bold also lets the background behind the table show through.
// It may be applied again whenever the look changes; each call undoes what the last one did.
void applyLookTableStyle(QTableView& table, AppLook look);

}  // namespace zentor
