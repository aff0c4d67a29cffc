#pragma once

#include "Zentor/look/LookWidget.h"

class QVBoxLayout;

namespace zentor {

// A card holding a column of content: padded by `padding` (3 more in the bold look), as
// wide as it is offered, drawn as the look's card.
class CalmCard : public LookWidget {
    Q_OBJECT

public:
    CalmCard(const LookTheme& theme, double spacing, double padding, AppLook look, QWidget* parent = nullptr);

    // Where the content goes.
    QVBoxLayout* column() const { return column_; }
    // The padding in the present look.
    int effectivePadding() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void lookChangedEvent() override;

private:
    LookTheme theme_;
    double padding_;
    QVBoxLayout* column_ = nullptr;
};

}  // namespace zentor
