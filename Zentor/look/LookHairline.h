#pragma once

#include "Zentor/look/LookWidget.h"

namespace zentor {

// A separator one point high across the width offered, in the look's hairline colour.
class LookHairline : public LookWidget {
    Q_OBJECT

public:
    explicit LookHairline(QWidget* parent = nullptr);
    LookHairline(AppLook look, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zentor
