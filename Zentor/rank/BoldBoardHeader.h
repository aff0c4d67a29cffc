#pragma once

#include <QStringList>
#include <QWidget>

#include "Zentor/look/AppLook.h"
#include "ZentorCore/rank/BoldColumn.h"

#include <vector>

namespace zentor {

// The titles above the bold board's list, each over the cells of its column and in upper
// case; it stays in place while the list scrolls.
class BoldBoardHeader : public QWidget {
    Q_OBJECT

public:
    explicit BoldBoardHeader(QWidget* parent = nullptr);

    // `trailing` is the room at the right edge: the padding plus a scroll bar beside the list.
    void setState(const BoldColumnFlags& flags, const LookTheme& theme, double trailing);
    // The shown titles as drawn ("RANK", "KEYWORD", …), the raise column's empty one included.
    QStringList titles() const;
    std::vector<BoldColumns::Span> spans() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BoldColumnFlags flags_;
    LookTheme theme_;
    double trailing_ = 42;
};

}  // namespace zentor
