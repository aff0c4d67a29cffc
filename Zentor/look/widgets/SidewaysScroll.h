#pragma once

#include <QScrollArea>

namespace zentor {

// A row that scrolls sideways without scroll bars, as high as the row, over the card it sits
// on: the last form of a row of steps that does not fit its width.
class SidewaysScroll : public QScrollArea {
    Q_OBJECT

public:
    // Takes `row` as its widget.
    explicit SidewaysScroll(QWidget* row, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

}  // namespace zentor
