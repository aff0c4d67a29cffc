#include "Zentor/bids/BidSheetParts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "Zentor/bids/BidSheetLookParts.h"
#include "Zentor/look/LookPainting.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/LineLimitedLabel.h"
#include "ZentorCore/bids/RaiseExplain.h"

namespace zentor {

RecentRaiseNote::RecentRaiseNote(const QString& text, int lines, double size, QWidget* parent)
    : LookWidget(parent), icon_(new QLabel(this)), label_(new LineLimitedLabel(std::max(lines, 1))), size_(size) {
    setObjectName(QStringLiteral("recentRaiseNote"));
    label_->setText(text);
    label_->setFont(pixelFont(size));
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setToolTip(text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addWidget(label_, 1);
    if (lines > 1) {
        // Several lines always keep the height they need, even in a tight row.
        label_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
    lookChangedEvent();
}

QString RecentRaiseNote::text() const { return label_->text(); }

QColor RecentRaiseNote::color() const { return look() == AppLook::classic ? PlainColors::orange() : theme().warn.text; }

void RecentRaiseNote::lookChangedEvent() {
    const QColor ink = color();
    setTextColor(label_, ink);
    const int symbolSize = std::max(1, static_cast<int>(size_ - 1.5));
    Symbols::apply(icon_, "clock.arrow.circlepath", symbolSize, ink);
}

BidSheetHeader::BidSheetHeader(const QString& title, const QString& sentence, bool testMode, QWidget* parent)
    : QWidget(parent), sentence_(plainLabel(sentence, this)), testMode_(new QWidget(this)) {
    setObjectName(QStringLiteral("bidSheetHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel* titleLabel = plainLabel(title, this);
    titleLabel->setFont(pixelFont(17, QFont::DemiBold));
    column->addWidget(titleLabel);
    sentence_->setObjectName(QStringLiteral("headerSentence"));
    sentence_->setWordWrap(true);
    sentence_->setFont(pixelFont(12));
    setTextColor(sentence_, PlainColors::secondary(this));
    column->addWidget(sentence_);

    auto* testRow = new QHBoxLayout(testMode_);
    testRow->setContentsMargins(0, 0, 0, 0);
    testRow->setSpacing(4);
    auto* icon = new QLabel(testMode_);
    Symbols::apply(icon, "testtube.2", 12, PlainColors::orange());
    QLabel* testText = plainLabel(LookTestModeLabel::text(), testMode_);
    testText->setFont(pixelFont(12));
    setTextColor(testText, PlainColors::orange());
    testRow->addWidget(icon);
    testRow->addWidget(testText);
    testRow->addStretch();
    column->addWidget(testMode_);
    testMode_->setVisible(testMode);
}

void BidSheetHeader::setSentence(const QString& sentence) { sentence_->setText(sentence); }

void BidSheetHeader::setTestMode(bool testMode) { testMode_->setVisible(testMode); }

BidChangeText::BidChangeText(const std::optional<Money>& oldBid, const std::optional<Money>& newBid,
                             const std::optional<std::string>& skip, QWidget* parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("bidChangeText"));
    setTextFormat(Qt::PlainText);
    color_ = PlainColors::secondary(this);
    if (skip) {
        setText(QString::fromStdString(*skip));
        setFont(pixelFont(11));
    } else if (oldBid && newBid) {
        setText(QString::fromStdString(RaiseExplain::changeText(*oldBid, *newBid)));
        switch (changeDirection(*oldBid, *newBid)) {
            case BidDirection::raised: color_ = PlainColors::green(); break;
            case BidDirection::lowered: color_ = PlainColors::orange(); break;
            case BidDirection::same:
            case BidDirection::set: break;
        }
    } else {
        setText(QString::fromUtf8("\u2013"));
    }
    setTextColor(this, color_);
}

CapTag::CapTag(const BidCap& cap, const std::string& currency, QWidget* parent) : QWidget(parent), kind_(cap.kind) {
    setObjectName(QStringLiteral("capTag"));
    if (auto label = cap.label(currency)) text_ = QString::fromStdString(*label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(!text_.isEmpty());
}

QSize CapTag::sizeHint() const {
    if (text_.isEmpty()) return {0, 0};
    const QFontMetrics metrics(pixelFont(10, QFont::Medium));
    return {metrics.horizontalAdvance(text_) + 14, metrics.height() + 4};
}

void CapTag::paintEvent(QPaintEvent*) {
    if (text_.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool ceiling = kind_ == BidCap::Kind::ceiling;
    const QColor base = ceiling ? PlainColors::orange() : QColor(Qt::gray);
    QRectF box(QPointF(0, 0), QSizeF(sizeHint()));
    box.moveCenter(QRectF(rect()).center());
    LookPainting::fillCapsule(painter, box, LookPainting::withOpacity(base, 0.18));
    painter.setFont(pixelFont(10, QFont::Medium));
    painter.setPen(ceiling ? PlainColors::orange() : PlainColors::secondary(this));
    painter.drawText(box, Qt::AlignCenter, text_);
}

}  // namespace zentor
