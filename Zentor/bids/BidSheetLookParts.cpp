#include "Zentor/bids/BidSheetLookParts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/MoneyText.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "ZentorCore/bids/RaiseExplain.h"

#include <algorithm>

namespace zentor {

namespace {

constexpr auto dash = "\u2013";

}  // namespace

BidDirection changeDirection(const Money& oldBid, const Money& newBid) {
    const Decimal difference = newBid.value() - oldBid.value();
    if (difference > Decimal()) return BidDirection::raised;
    if (difference < Decimal()) return BidDirection::lowered;
    return BidDirection::same;
}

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

LookTestModeLabel::LookTestModeLabel(double size, QWidget* parent)
    : LookWidget(parent), icon_(new QLabel(this)), label_(plainLabel(text(), this)), size_(size) {
    setObjectName(QStringLiteral("lookTestModeLabel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(icon_);
    row->addWidget(label_);
    row->addStretch();
    label_->setFont(pixelFont(size_, QFont::Medium));
    lookChangedEvent();
}

QString LookTestModeLabel::text() { return QStringLiteral("Test mode: bids will not really change"); }

void LookTestModeLabel::lookChangedEvent() {
    const QColor color = theme().warn.text;
    setTextColor(label_, color);
    Symbols::apply(icon_, "testtube.2", static_cast<int>(size_), color);
}

LookBidHeader::LookBidHeader(const QString& title, const QString& sentence, bool testMode, QWidget* parent)
    : LookWidget(parent),
      title_(plainLabel(title, this)),
      sentence_(plainLabel(sentence, this)),
      testMode_(new LookTestModeLabel(12.5, this)) {
    setObjectName(QStringLiteral("lookBidHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(title_);
    column->addWidget(sentence_);
    column->addWidget(testMode_);
    sentence_->setObjectName(QStringLiteral("headerSentence"));
    sentence_->setWordWrap(true);
    sentence_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sentence_->setMinimumHeight(34);
    sentence_->setFont(pixelFont(12.5));
    testMode_->setVisible(testMode);
    lookChangedEvent();
}

void LookBidHeader::setSentence(const QString& sentence) { sentence_->setText(sentence); }

void LookBidHeader::setTestMode(bool testMode) { testMode_->setVisible(testMode); }

void LookBidHeader::lookChangedEvent() {
    const bool bold = look() == AppLook::bold;
    title_->setFont(pixelFont(bold ? 18 : 17, bold ? QFont::Bold : QFont::DemiBold));
    setTextColor(sentence_, theme().text2);
}

LookChangePill::LookChangePill(std::optional<Money> oldBid, std::optional<Money> newBid,
                               std::optional<std::string> skip, QWidget* parent)
    : LookWidget(parent) {
    setObjectName(QStringLiteral("lookChangePill"));
    if (skip) {
        // The skip text wraps to its natural height; a label does the wrapping.
        text_ = QString::fromStdString(*skip);
        skipLabel_ = plainLabel(text_, this);
        skipLabel_->setWordWrap(true);
        skipLabel_->setFont(pixelFont(11.5));
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(skipLabel_);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    } else if (!oldBid || !newBid) {
        text_ = QString::fromUtf8(dash);
    } else {
        direction_ = changeDirection(*oldBid, *newBid);
        text_ = QString::fromStdString(RaiseExplain::changeText(*oldBid, *newBid))
                    .replace(QStringLiteral(" ("), QStringLiteral(" \u00B7 "))
                    .remove(QLatin1Char(')'));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    lookChangedEvent();
}

QSize LookChangePill::sizeHint() const {
    if (skipLabel_) return layout()->sizeHint();
    const QFont font = pixelFont(11.5, isPill() ? QFont::DemiBold : QFont::Normal);
    const QFontMetrics metrics(font);
    const int padding = isPill() ? 8 : 0;
    return {metrics.horizontalAdvance(text_) + 2 * padding, metrics.height() + (isPill() ? 4 : 0)};
}

void LookChangePill::lookChangedEvent() {
    if (skipLabel_) setTextColor(skipLabel_, theme().text2);
    update();
}

void LookChangePill::paintEvent(QPaintEvent*) {
    if (skipLabel_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const LookTheme palette = theme();
    QRectF box(QPointF(0, 0), QSizeF(sizeHint()));
    box.moveCenter(QRectF(rect()).center());
    box.moveLeft(0);
    QColor ink = palette.text2;
    QFont font = pixelFont(11.5);
    if (direction_) {
        const VerdictTone& tone = directionTone(palette, *direction_);
        LookPainting::fillCapsule(painter, box, tone.soft);
        ink = tone.text;
        font.setWeight(QFont::DemiBold);
    }
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, text_);
}

LookCapTag::LookCapTag(const BidCap& cap, const std::string& currency, QWidget* parent)
    : LookWidget(parent), kind_(cap.kind) {
    setObjectName(QStringLiteral("lookCapTag"));
    if (auto label = cap.label(currency)) text_ = QString::fromStdString(*label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(!text_.isEmpty());
}

QSize LookCapTag::sizeHint() const {
    if (text_.isEmpty()) return {0, 0};
    const QFontMetrics metrics(pixelFont(10.5, QFont::Medium));
    return {metrics.horizontalAdvance(text_) + 14, metrics.height() + 4};
}

void LookCapTag::paintEvent(QPaintEvent*) {
    if (text_.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const LookTheme palette = theme();
    const VerdictTone& tone = kind_ == BidCap::Kind::ceiling ? palette.warn : palette.neutral;
    QRectF box(QPointF(0, 0), QSizeF(sizeHint()));
    box.moveCenter(QRectF(rect()).center());
    LookPainting::fillCapsule(painter, box, tone.soft);
    painter.setFont(pixelFont(10.5, QFont::Medium));
    painter.setPen(tone.text);
    painter.drawText(box, Qt::AlignCenter, text_);
}

LookBidAmounts::LookBidAmounts(const std::optional<Money>& oldBid, const std::optional<Money>& newBid, QWidget* parent)
    : LookWidget(parent),
      old_(plainLabel(moneyText(oldBid), this)),
      arrow_(new QLabel(this)),
      new_(plainLabel(moneyText(newBid), this)),
      hasNew_(newBid.has_value()) {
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
