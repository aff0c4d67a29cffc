#pragma once

#include "Zentor/look/AppLook.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace zentor {

// The look's treatment of whole windows, sheets and scroll areas: nothing outside the bold
// look; in the bold look the theme's canvas behind the content and capsule-bordered buttons.
namespace CalmChrome {
void apply(QWidget* widget, const LookTheme& theme, AppLook look);
}

// A text field without the system border: padded, on the text background in a rounded
// rectangle (radius 7, 10 in the bold look) with the card-border colour as its edge.
namespace CalmInputStyle {
void apply(QLineEdit* field, const LookTheme& theme, AppLook look);
}

// The main button of a form or sheet: large, filled with the accent, a capsule in the bold look.
namespace CalmPrimaryStyle {
void apply(QPushButton* button, const LookTheme& theme, AppLook look);
}

// A form's title font: size + 1 and bold in the bold look, `size` and semibold otherwise.
namespace FormTitle {
void apply(QWidget* widget, double size, AppLook look);
}

}  // namespace zentor
