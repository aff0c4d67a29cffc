#include "Zentor/look/LookSheetParts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/ViewParts.h"

#include <algorithm>

namespace zentor {

void paintLookFieldBox(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& outline) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(inner, 6, 6);
}

LookTextField::LookTextField(const QString& prompt, int width, Qt::Alignment alignment, QWidget* parent)
    : LookWidget(parent), edit_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("lookTextField"));
    edit_->setFrame(false);
    edit_->setPlaceholderText(prompt);
    edit_->setAlignment(alignment | Qt::AlignVCenter);
    edit_->setFont(pixelFont(13, QFont::Medium));
    edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette transparent = edit_->palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    edit_->setPalette(transparent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(edit_);
    // The width is meant for the prompt in the platform's own font; where this font sets it
    // wider, the field grows rather than cut the prompt. The line edit keeps 2 points of its own
    // on each side and one for the cursor.
    const int promptRoom = QFontMetrics(edit_->font()).horizontalAdvance(prompt) + 2 * 2 + 1;
    setFixedWidth(std::max(width, promptRoom + row->contentsMargins().left() + row->contentsMargins().right()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusProxy(edit_);
    connect(edit_, &QLineEdit::textChanged, this, &LookTextField::textChanged);
}

QString LookTextField::text() const { return edit_->text(); }

void LookTextField::setText(const QString& text) { edit_->setText(text); }

void LookTextField::setInvalid(bool invalid) {
    if (invalid == invalid_) return;
    invalid_ = invalid;
    update();
}

QColor LookTextField::outlineColor() const { return invalid_ ? theme().bad.fill : theme().cardBorder; }

void LookTextField::lookChangedEvent() { update(); }

void LookTextField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLookFieldBox(painter, rect(), palette().color(QPalette::Window), outlineColor());
}

LookSheetFooter::LookSheetFooter(QWidget* leading, QWidget* buttons, QWidget* parent) : LookWidget(parent) {
    setObjectName(QStringLiteral("lookSheetFooter"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(10);
    // The leading text takes the row's free width, so a hint wraps only when the row is full.
    if (leading) {
        row->addWidget(leading, 1, Qt::AlignVCenter);
        row->addSpacing(8);
    } else {
        row->addStretch();
    }
    if (buttons) row->addWidget(buttons, 0, Qt::AlignVCenter);
}

void LookSheetFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const LookTheme palette = theme();
    painter.fillRect(rect(), palette.card);
    painter.fillRect(QRect(0, 0, width(), 1), palette.hairline);
}

}  // namespace zentor
