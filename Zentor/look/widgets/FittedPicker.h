#pragma once

#include <QComboBox>

namespace zentor {

// A pop-up picker as wide as its current choice, not its longest one. Squeezed below that, its
// title ends in an ellipsis instead of being cut off.
class FittedPicker : public QComboBox {
    Q_OBJECT

public:
    explicit FittedPicker(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Room for a few characters and the ellipsis.
    QSize minimumSizeHint() const override;
    // The title as drawn at the present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize sizeForTextWidth(int textWidth) const;
    // The width the style leaves for the title at the present size.
    int titleWidth() const;
};

}  // namespace zentor
