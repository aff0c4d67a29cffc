#include "Zentor/creation/CreateLook.h"

#include "Zentor/look/PlainColors.h"

namespace zentor::CreateLook {

QColor text2(const LookWidget& widget) {
    return styled(widget) ? widget.theme().text2 : PlainColors::secondary(&widget);
}

}  // namespace zentor::CreateLook
