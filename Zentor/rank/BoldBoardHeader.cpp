#include "Zentor/rank/BoldBoardHeader.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Zentor/look/ViewParts.h"
#include "Zentor/rank/BoldCardDelegate.h"
#include "ZentorCore/platform/Unicode.h"

#include <cmath>

namespace zentor {

namespace {

constexpr double boldHeaderPadding = 42;

QFont boldHeaderFont() {
    QFont font = pixelFont(10.5, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return font;
}

}  // namespace

BoldBoardHeader::BoldBoardHeader(QWidget* parent)
    : QWidget(parent), theme_(AppLooks::theme(AppLook::bold, ColorScheme::light)) {
    setObjectName(QStringLiteral("boldBoardHeader"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BoldBoardHeader::setState(const BoldColumnFlags& flags, const LookTheme& theme, double trailing) {
    flags_ = flags;
    theme_ = theme;
    trailing_ = trailing;
    update();
}

QStringList BoldBoardHeader::titles() const {
    QStringList titles;
    for (BoldColumn column : BoldColumns::shown(flags_))
        titles << QString::fromStdString(unicodeUppercased(BoldColumns::title(column)));
    return titles;
}

std::vector<BoldColumns::Span> BoldBoardHeader::spans() const {
    return BoldColumns::layout(flags_, width(), boldHeaderPadding, trailing_, BoldCardDelegate::keywordMinimum());
}

QSize BoldBoardHeader::sizeHint() const {
    return {400, static_cast<int>(std::ceil(2 + QFontMetricsF(boldHeaderFont()).height() + 4))};
}

void BoldBoardHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(boldHeaderFont());
    painter.setPen(theme_.text3);
    const QFontMetricsF metrics(boldHeaderFont());
    const QStringList shown = titles();
    const auto columns = spans();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& span = columns[i];
        const QRectF cell(span.x, 2, span.width, height() - 6);
        const Qt::Alignment align = BoldColumns::trailing(span.column) ? Qt::AlignRight : Qt::AlignLeft;
        const QString text = metrics.elidedText(shown[static_cast<qsizetype>(i)], Qt::ElideRight, cell.width() + 0.5);
        painter.drawText(cell, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), text);
    }
}

}  // namespace zentor
