#include "Zentor/rank/BoldSummaryCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Zentor/look/LookCard.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/FlowLayout.h"
#include "Zentor/look/widgets/LineLimitedLabel.h"
#include "Zentor/rank/BoldShareBar.h"
#include "Zentor/rank/BoldVerdictChip.h"
#include "ZentorCore/rank/BoldCardText.h"
#include "ZentorCore/rank/FilterBarNote.h"
#include "ZentorCore/rank/VerdictCardText.h"

namespace zentor {

BoldSummaryCard::BoldSummaryCard(QWidget* parent)
    : QWidget(parent), theme_(AppLooks::theme(AppLook::bold, ColorScheme::light)) {
    setObjectName(QStringLiteral("boldSummaryCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto* headerRow = new QHBoxLayout;
    // On a narrow card the header wraps beside the date range, which stays on one line.
    header_ = new LineLimitedLabel(3, Qt::ElideRight, this);
    header_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    header_->setObjectName(QStringLiteral("summaryHeader"));
    QFont headerFont = pixelFont(10.5, QFont::Bold);
    headerFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    header_->setFont(headerFont);
    range_ = plainLabel(QString(), this);
    range_->setObjectName(QStringLiteral("summaryRange"));
    range_->setFont(pixelFont(11));
    headerRow->addWidget(header_, 0, Qt::AlignVCenter);
    headerRow->addStretch(1);
    headerRow->addWidget(range_, 0, Qt::AlignVCenter);
    column->addLayout(headerRow);

    bar_ = new BoldShareBar(this);
    column->addWidget(bar_);

    // One row while it holds every chip whole; on a narrow card the chips that do not fit go
    // onto a second line rather than losing their names. Only a chip wider than the whole card
    // is narrowed, and shortens its name.
    auto* chipsRow = new FlowLayout(14, 7);
    chipsRow->setSqueezesWideItems(true);
    const auto& kinds = allVerdictKinds();
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const VerdictKind kind = kinds[i];
        chips_[i] = new BoldVerdictChip(kind, this);
        chipsRow->addWidget(chips_[i]);
        connect(chips_[i], &QAbstractButton::clicked, this, [this, kind] { emit kindToggled(kind); });
    }
    column->addLayout(chipsRow);
    column->addStretch(1);
}

BoldVerdictChip* BoldSummaryCard::chip(VerdictKind kind) const {
    for (BoldVerdictChip* chip : chips_)
        if (chip->kind() == kind) return chip;
    return nullptr;
}

void BoldSummaryCard::setState(const VerdictCounts& counts, const KeywordFilter& filter,
                               const std::optional<DayRange>& range, const LookTheme& theme) {
    theme_ = theme;
    header_->setText(QString::fromStdString(BoldCardText::summaryHeader(BoldCardText::judgedCount(counts))));
    setTextColor(header_, theme.text2);
    range_->setText(range ? QString::fromStdString(FilterBarText::rangeText(*range)) : QString());
    range_->setVisible(range.has_value());
    setTextColor(range_, theme.text2);
    bar_->setState(counts, theme);
    for (BoldVerdictChip* chip : chips_) {
        const bool on = BoldCardText::chipOn(filter, chip->kind());
        chip->setState(counts[chip->kind()], on, theme);
        chip->setToolTip(QString::fromStdString(verdictToggleHelp(chip->kind(), on)));
    }
    update();
}

void BoldSummaryCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLookCard(painter, QRectF(rect()), theme_);
}

}  // namespace zentor
