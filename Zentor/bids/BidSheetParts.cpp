#include "Zentor/bids/BidSheetParts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/LineLimitedLabel.h"

#include <algorithm>

namespace zentor {

const VerdictTone& directionTone(const LookTheme& theme, BidDirection direction) {
    switch (direction) {
        case BidDirection::raised: return theme.good;
        case BidDirection::lowered: return theme.warn;
        case BidDirection::same:
        case BidDirection::set: break;
    }
    return theme.neutral;
}

QString lookSummaryText(const QString& summary, const LookTheme& theme) {
    const QString separator = QStringLiteral(" \u00B7 ");
    QStringList pieces = summary.split(separator);
    const QString first = pieces.takeFirst().toHtmlEscaped();
    if (pieces.isEmpty()) return QStringLiteral("<b>%1</b>").arg(first);
    return QStringLiteral("<span style=\"font-size:12.5px\"><b>%1</b><span style=\"color:%2\">%3%4</span></span>")
        .arg(first, theme.text2.name(QColor::HexArgb), separator, pieces.join(separator).toHtmlEscaped());
}

WarnNote::WarnNote(const char* symbol, const QString& text, const Form& form, QWidget* parent)
    : LookWidget(parent),
      symbol_(symbol),
      symbolSize_(form.symbolSize),
      icon_(new QLabel(this)),
      label_(form.lines > 0 ? new LineLimitedLabel(form.lines) : plainLabel(QString(), this)) {
    label_->setText(text);
    label_->setFont(pixelFont(form.size, form.weight));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (form.lines > 0) {
        // Cut to its lines, the note names itself in full as its tooltip.
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setToolTip(text);
        row->addWidget(icon_, 0, Qt::AlignTop);
    } else {
        // A narrow pane wraps the text rather than cut it off.
        label_->setWordWrap(true);
        row->addWidget(icon_);
    }
    row->addWidget(label_, 1);
    if (form.lines > 1) {
        // Several lines always keep the height they need, even in a tight row.
        label_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
    lookChangedEvent();
}

WarnNote* WarnNote::recentRaise(const QString& text, int lines, double size, QWidget* parent) {
    const Form form{size, QFont::Normal, std::max(1, static_cast<int>(size - 1.5)), std::max(lines, 1)};
    auto* note = new WarnNote("clock.arrow.circlepath", text, form, parent);
    note->setObjectName(QStringLiteral("recentRaiseNote"));
    return note;
}

WarnNote* WarnNote::testMode(double size, QFont::Weight weight, QWidget* parent) {
    auto* note = new WarnNote("testtube.2", testModeText(), Form{size, weight, static_cast<int>(size), 0}, parent);
    note->setObjectName(QStringLiteral("testModeLabel"));
    return note;
}

QString WarnNote::testModeText() { return QStringLiteral("Test mode: bids will not really change"); }

QString WarnNote::text() const { return label_->text(); }

QColor WarnNote::color() const { return look() == AppLook::classic ? PlainColors::orange() : theme().warn.text; }

void WarnNote::lookChangedEvent() {
    const QColor ink = color();
    setTextColor(label_, ink);
    Symbols::apply(icon_, symbol_, symbolSize_, ink);
}

BidSheetHeader::BidSheetHeader(const QString& title, const QString& sentence, bool testMode, const BidSheetLook& look,
                               QWidget* parent)
    : LookWidget(parent),
      title_(plainLabel(title, this)),
      sentence_(plainLabel(sentence, this)),
      testMode_(WarnNote::testMode(look.testModeSize, look.testModeWeight, this)),
      themed_(look.themed) {
    setObjectName(QStringLiteral("bidSheetHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(look.headerSpacing);
    column->addWidget(title_);
    column->addWidget(sentence_);
    column->addWidget(testMode_);
    title_->setFont(pixelFont(look.titleSize, look.titleWeight));
    sentence_->setObjectName(QStringLiteral("headerSentence"));
    sentence_->setWordWrap(true);
    if (look.sentenceMinHeight > 0) {
        // A one-line sentence keeps the room of two, so the page does not jump as it changes.
        sentence_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        sentence_->setMinimumHeight(look.sentenceMinHeight);
    }
    sentence_->setFont(pixelFont(look.sentenceSize));
    testMode_->setVisible(testMode);
    lookChangedEvent();
}

void BidSheetHeader::setSentence(const QString& sentence) { sentence_->setText(sentence); }

void BidSheetHeader::setTestMode(bool testMode) { testMode_->setVisible(testMode); }

void BidSheetHeader::lookChangedEvent() {
    setTextColor(sentence_, themed_ ? theme().text2 : PlainColors::secondary(this));
}

BidChangeCell::BidChangeCell(const BidChangeDisplay& change, bool themed, QWidget* parent)
    : LookWidget(parent), text_(themed ? change.pillText : change.text), direction_(change.direction) {
    setObjectName(QStringLiteral("bidChangeCell"));
    pill_ = themed && direction_.has_value();
    // Taken before the cell has a parent: the application's secondary colour, as the table's
    // own items have it.
    plainColor_ = PlainColors::secondary(this);
    if (direction_ == BidDirection::raised) plainColor_ = PlainColors::green();
    if (direction_ == BidDirection::lowered) plainColor_ = PlainColors::orange();
    if (!themed || change.skipped) {
        label_ = plainLabel(text_, this);
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(label_);
    }
    if (!themed) {
        if (change.skipped) label_->setFont(pixelFont(11));
        setTextColor(label_, plainColor_);
    } else if (label_) {
        // The skip reason wraps to its natural height.
        label_->setWordWrap(true);
        label_->setFont(pixelFont(11.5));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    } else if (pill_) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    lookChangedEvent();
}

QSize BidChangeCell::sizeHint() const {
    if (label_) return layout()->sizeHint();
    const QFont font = pixelFont(11.5, pill_ ? QFont::DemiBold : QFont::Normal);
    const QFontMetrics metrics(font);
    const int padding = pill_ ? 8 : 0;
    return {metrics.horizontalAdvance(text_) + 2 * padding, metrics.height() + (pill_ ? 4 : 0)};
}

void BidChangeCell::lookChangedEvent() {
    if (label_ && label_->wordWrap()) setTextColor(label_, theme().text2);
    update();
}

void BidChangeCell::paintEvent(QPaintEvent*) {
    if (label_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const LookTheme palette = theme();
    QRectF box(QPointF(0, 0), QSizeF(sizeHint()));
    box.moveCenter(QRectF(rect()).center());
    box.moveLeft(0);
    QColor ink = palette.text2;
    QFont font = pixelFont(11.5);
    if (pill_) {
        const VerdictTone& tone = directionTone(palette, *direction_);
        LookPainting::fillCapsule(painter, box, tone.soft);
        ink = tone.text;
        font.setWeight(QFont::DemiBold);
    }
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, text_);
}

CapTag::CapTag(const QString& text, bool atCeiling, const BidSheetLook& look, QWidget* parent)
    : LookWidget(parent), text_(text), atCeiling_(atCeiling), themed_(look.themed), size_(look.capTagSize) {
    setObjectName(QStringLiteral("capTag"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(!text_.isEmpty());
}

QSize CapTag::sizeHint() const {
    if (text_.isEmpty()) return {0, 0};
    const QFontMetrics metrics(pixelFont(size_, QFont::Medium));
    return {metrics.horizontalAdvance(text_) + 14, metrics.height() + 4};
}

void CapTag::paintEvent(QPaintEvent*) {
    if (text_.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill;
    QColor ink;
    if (themed_) {
        const LookTheme palette = theme();
        const VerdictTone& tone = atCeiling_ ? palette.warn : palette.neutral;
        fill = tone.soft;
        ink = tone.text;
    } else {
        fill = LookPainting::withOpacity(atCeiling_ ? PlainColors::orange() : QColor(Qt::gray), 0.18);
        ink = atCeiling_ ? PlainColors::orange() : PlainColors::secondary(this);
    }
    QRectF box(QPointF(0, 0), QSizeF(sizeHint()));
    box.moveCenter(QRectF(rect()).center());
    LookPainting::fillCapsule(painter, box, fill);
    painter.setFont(pixelFont(size_, QFont::Medium));
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, text_);
}

LookBidAmounts::LookBidAmounts(const BidAmountsDisplay& amounts, QWidget* parent)
    : LookWidget(parent),
      old_(plainLabel(amounts.oldBid, this)),
      arrow_(new QLabel(this)),
      new_(plainLabel(amounts.newBid, this)),
      hasNew_(amounts.hasNew) {
    setObjectName(QStringLiteral("lookBidAmounts"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(old_, 0, Qt::AlignVCenter);
    row->addWidget(arrow_, 0, Qt::AlignVCenter);
    row->addWidget(new_, 0, Qt::AlignVCenter);
    row->addStretch();
    old_->setFont(pixelFont(12.5));
    new_->setFont(pixelFont(13.5, hasNew_ ? QFont::Bold : QFont::Normal));
    lookChangedEvent();
}

void LookBidAmounts::lookChangedEvent() {
    const LookTheme palette = theme();
    setTextColor(old_, palette.text2);
    Symbols::apply(arrow_, "arrow.right", 9, palette.text3);
    setTextColor(new_, hasNew_ ? this->palette().color(QPalette::WindowText) : palette.text2);
}

LookStepperField::LookStepperField(const QString& text, double value, double minimum, double maximum, double step,
                                   int minWidth, QWidget* parent)
    : LookWidget(parent),
      label_(plainLabel(text, this)),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)),
      value_(value),
      minimum_(minimum),
      maximum_(maximum),
      step_(step) {
    setObjectName(QStringLiteral("lookStepperField"));
    label_->setFont(pixelFont(13, QFont::Medium));
    label_->setAlignment(Qt::AlignCenter);
    label_->setContentsMargins(8, 4, 8, 4);
    label_->setMinimumWidth(minWidth + 16);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRaise(true);
        button->setFixedSize(14, 11);
    }
    up_->setAccessibleName(QStringLiteral("Increment"));
    down_->setAccessibleName(QStringLiteral("Decrement"));
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(label_);
    row->addLayout(arrows);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(up_, &QToolButton::clicked, this, [this] { setValue(value_ + step_); });
    connect(down_, &QToolButton::clicked, this, [this] { setValue(value_ - step_); });
    updateButtons();
}

void LookStepperField::setValue(double value) {
    const double bounded = std::clamp(value, minimum_, maximum_);
    if (bounded == value_) return;
    value_ = bounded;
    updateButtons();
    emit valueChanged(value_);
}

void LookStepperField::setText(const QString& text) { label_->setText(text); }

QString LookStepperField::text() const { return label_->text(); }

void LookStepperField::updateButtons() {
    up_->setEnabled(value_ < maximum_);
    down_->setEnabled(value_ > minimum_);
}

void LookStepperField::lookChangedEvent() { update(); }

void LookStepperField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLookFieldBox(painter, label_->geometry(), palette().color(QPalette::Window), theme().cardBorder);
}

}  // namespace zentor
