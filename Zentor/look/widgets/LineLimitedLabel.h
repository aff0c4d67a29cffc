#pragma once

#include <QLabel>

namespace zentor {

// A plain-text label that wraps to at most a number of lines (0: as many as the text needs)
// and asks for the height of the lines it shows. A text longer than that loses its end (or,
// with ElideMiddle, its middle) and shows whole in the label's tooltip. `text()` is always
// the whole text.
class LineLimitedLabel : public QLabel {
    Q_OBJECT

public:
    explicit LineLimitedLabel(int maxLines, Qt::TextElideMode mode = Qt::ElideRight, QWidget* parent = nullptr);

    void setMaxLines(int maxLines);
    int maxLines() const { return maxLines_; }
    // Whether the text, at the label's present width, does not fit.
    bool elided() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int maxLines_;
    Qt::TextElideMode mode_;
};

}  // namespace zentor
