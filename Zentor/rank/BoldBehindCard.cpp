#include "Zentor/rank/BoldBehindCard.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Zentor/look/CalmStyles.h"
#include "Zentor/look/LookCard.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "ZentorCore/rank/BoldCardText.h"

namespace zentor {

namespace {

// The 44-point rounded square with the card's symbol in the tone's colours.
class BehindCardTile : public QWidget {
public:
    explicit BehindCardTile(const BoldBehindCard& card, QWidget* parent) : QWidget(parent), card_(card) {
        setFixedSize(44, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(shape, card_.tone().soft);
        // The symbol at the size of a 19-point bold glyph, centred.
        const QRectF symbol(12.5, 12.5, 19, 19);
        Symbols::paint(painter, card_.symbol(), symbol, card_.tone().text);
    }

private:
    const BoldBehindCard& card_;
};

}  // namespace

BoldBehindCard::BoldBehindCard(QWidget* parent)
    : QWidget(parent), theme_(AppLooks::theme(AppLook::bold, ColorScheme::light)), tone_(theme_.good) {
    setObjectName(QStringLiteral("boldBehindCard"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(16, 16, 16, 16);
    row_->setSpacing(14);

    tile_ = new BehindCardTile(*this, this);
    row_->addWidget(tile_, 0, Qt::AlignVCenter);

    texts_ = new QVBoxLayout;
    texts_->setSpacing(3);
    title_ = plainLabel(QString(), this);
    title_->setObjectName(QStringLiteral("behindTitle"));
    title_->setFont(pixelFont(17, QFont::Bold));
    title_->setWordWrap(true);
    sentence_ = plainLabel(QString(), this);
    sentence_->setObjectName(QStringLiteral("behindSentence"));
    sentence_->setFont(pixelFont(12));
    sentence_->setWordWrap(true);
    // The two texts stay together, centred in whatever height the card is given.
    texts_->addStretch(1);
    texts_->addWidget(title_);
    texts_->addWidget(sentence_);
    underGap_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    texts_->addSpacerItem(underGap_);
    texts_->addStretch(1);
    row_->addLayout(texts_, 1);
    besideGap_ = new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row_->addSpacerItem(besideGap_);

    raise_ = new QPushButton(QStringLiteral("Raise Behind\u2026"), this);
    raise_->setObjectName(QStringLiteral("raiseBehind"));
    // The style sheet draws the title semibold; the size hint must measure it that way too.
    raise_->setFont(pixelFont(13, QFont::DemiBold));
    raise_->setToolTip(QString::fromLatin1(BoldCardText::raiseBehindHelp));
    row_->addWidget(raise_, 0, Qt::AlignVCenter);
    connect(raise_, &QPushButton::clicked, this, &BoldBehindCard::raiseRequested);
    setState(0, theme_);
}

void BoldBehindCard::setState(std::int64_t behind, const LookTheme& theme) {
    theme_ = theme;
    tone_ = behind > 0 ? theme.bad : theme.good;
    symbol_ = BoldCardText::behindSymbol(behind);
    tile_->setProperty(Symbols::property, QString::fromStdString(symbol_));
    title_->setText(QString::fromStdString(BoldCardText::behindTitle(behind)));
    sentence_->setText(QString::fromStdString(BoldCardText::behindSentence(behind)));
    setTextColor(sentence_, theme.text2);
    CalmPrimaryStyle::apply(raise_, theme, AppLook::bold);
    Symbols::apply(raise_, "arrow.up", Qt::white);
    // The style sheet's padding is not in the style's size hint: room for the symbol, the
    // title and 16 points of padding on each side.
    const int title = QFontMetrics(raise_->font()).horizontalAdvance(raise_->text());
    raise_->setMinimumWidth(title + raise_->iconSize().width() + 6 + 2 * 16);
    raise_->setVisible(behind >= 1);
    arrange();
    update();
}

void BoldBehindCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

bool BoldBehindCard::raiseIsBeside() const { return row_->indexOf(raise_) >= 0; }

void BoldBehindCard::arrange() {
    // The room the texts keep with the button beside them: the card less its margins, the
    // tile, the button and the gaps between them.
    const QMargins margins = row_->contentsMargins();
    const int button = raise_->sizeHint().expandedTo(raise_->minimumSize()).width();
    const int beside = width() - margins.left() - margins.right() - tile_->width() - button - 3 * row_->spacing() - 8;
    // A title wrapped into a narrow column would take many lines: the button goes under the
    // texts instead.
    const bool under = !raise_->isHidden() && beside < narrowestBesideTexts;
    if (under == !raiseIsBeside()) return;
    if (under) {
        row_->removeWidget(raise_);
        besideGap_->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        underGap_->changeSize(0, 7, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Under the sentence, before the stretch that keeps the texts centred.
        texts_->insertWidget(texts_->count() - 1, raise_, 0, Qt::AlignLeft);
    } else {
        texts_->removeWidget(raise_);
        underGap_->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        besideGap_->changeSize(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        row_->addWidget(raise_, 0, Qt::AlignVCenter);
    }
    row_->invalidate();
    texts_->invalidate();
}

void BoldBehindCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLookCard(painter, QRectF(rect()), theme_);
}

}  // namespace zentor
