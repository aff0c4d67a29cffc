/*
 * Holds the fixed, untranslated captions and the object name for the test mode controls.
 */
#include "Zentor/look/TestModeSwitch.h"

namespace zentor::TestModeSwitch {

QString sheetTitle() { return QStringLiteral("Test mode (send nothing)"); }

QString menuTitle() { return QStringLiteral("Test Mode"); }

QString objectName() { return QStringLiteral("testModeSwitch"); }

}  // namespace zentor::TestModeSwitch
