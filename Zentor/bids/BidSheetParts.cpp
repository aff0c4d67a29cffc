#include "Zentor/bids/BidSheetParts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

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
