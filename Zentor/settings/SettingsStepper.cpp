/*
 * Shows a number in a text format with a minus and a plus button. Clicks and arrow keys both go
 * through stepUp or stepDown to stepTo, which stores the value, redraws and only then emits
 * stepped. setValue and the constructor skip the range and the signal, so a value outside the
 * range can be shown, and the first step brings it back in.
 */
#include "Zentor/settings/SettingsStepper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

#include "Zentor/look/ViewParts.h"
#include "ZentorCore/platform/NumberText.h"

#include <algorithm>
#include <limits>

namespace zentor {

namespace {

// value ± step without overflow, then into the range.
std::int64_t steppedValue(std::int64_t value, std::int64_t step, std::int64_t minimum, std::int64_t maximum) {
    std::int64_t next = 0;
    // The builtin reports overflow instead of leaving it undefined. A value 2 below the largest
    // integer with a step of 5 is set to that largest integer, then clamped to the maximum.
    if (__builtin_add_overflow(value, step, &next)) {
        next = step > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return std::clamp(next, minimum, maximum);
}

}  // namespace

SettingsStepper::SettingsStepper(QString format, std::int64_t minimum, std::int64_t maximum, std::int64_t step,
                                 std::int64_t value, QWidget* parent)
    : QWidget(parent), format_(std::move(format)), minimum_(minimum), maximum_(maximum), step_(step), value_(value) {
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(8);
    label_ = plainLabel(QString(), this);
    label_->setFont(pixelFont(13));
    row->addWidget(label_);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(0);
    down_ = new QToolButton(this);
    down_->setText(QStringLiteral("\u2212"));
    down_->setAccessibleName(QStringLiteral("Decrement"));
    up_ = new QToolButton(this);
    up_->setText(QStringLiteral("+"));
    up_->setAccessibleName(QStringLiteral("Increment"));
    for (QToolButton* button : {down_, up_}) {
        // The stepper takes the focus as a whole; its buttons answer clicks only.
        button->setFocusPolicy(Qt::NoFocus);
        // Holding a button down repeats its click, so stepped is emitted for each repeat.
        button->setAutoRepeat(true);
        button->setFixedSize(22, 20);
        buttons->addWidget(button);
    }
    connect(down_, &QToolButton::clicked, this, &SettingsStepper::stepDown);
    connect(up_, &QToolButton::clicked, this, &SettingsStepper::stepUp);
    row->addLayout(buttons);
    row->addStretch(1);
    refresh();
}

void SettingsStepper::setValue(std::int64_t value) {
    value_ = value;
    refresh();
}

QString SettingsStepper::text() const { return format_.arg(QString::fromStdString(formatInt(value_))); }

void SettingsStepper::stepUp() {
    // The guard matters for values above the range: with 5 to 200 and a value of 250, clamping
    // would turn a step up into a drop to 200. A step of 5 down gives 245, clamped to 200.
    if (value_ < maximum_) stepTo(steppedValue(value_, step_, minimum_, maximum_));
}

void SettingsStepper::stepDown() {
    if (value_ > minimum_) stepTo(steppedValue(value_, -step_, minimum_, maximum_));
}

void SettingsStepper::stepTo(std::int64_t value) {
    if (value == value_) return;
    value_ = value;
    refresh();
    // A slot that reads the stepper here already finds the new value and text.
    emit stepped(value_);
}

void SettingsStepper::refresh() {
    label_->setText(text());
    setAccessibleName(text());
    // A value above the range leaves only the minus button enabled, and one below it only the plus
    // button.
    up_->setEnabled(value_ < maximum_);
    down_->setEnabled(value_ > minimum_);
}

void SettingsStepper::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        // Handled arrows are not passed on, even at the end of the range, so they do not also
        // scroll an area around the stepper.
        case Qt::Key_Right: stepUp(); return;
        case Qt::Key_Down:
        case Qt::Key_Left: stepDown(); return;
        default: QWidget::keyPressEvent(event);
    }
}

void SettingsStepper::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void SettingsStepper::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus frame is drawn in paintEvent, so gaining or losing focus has to ask for a repaint.
    update();
}

void SettingsStepper::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace zentor
