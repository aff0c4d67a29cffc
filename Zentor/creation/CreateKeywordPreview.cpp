#include "Zentor/creation/CreateKeywordPreview.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateListText.h"
#include "Zentor/creation/CreateLook.h"
#include "Zentor/creation/model/CreateShellText.h"
#include "Zentor/look/ViewParts.h"
#include "ZentorCore/platform/CountedNoun.h"

#include <algorithm>

namespace zentor {

CreateKeywordPreview::CreateKeywordPreview(NameMask* mask, QWidget* parent)
    : LookWidget(parent), mask_(mask), card_(new CreateCard({}, 3, this)) {
    setObjectName(QStringLiteral("createKeywordPreview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(card_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setRows({}, 0);
}

void CreateKeywordPreview::setRows(const std::vector<Row>& rows, std::size_t limit) {
    QVBoxLayout* column = card_->column();
    CreateListText::clear(column);
    lines_.clear();
    lines_ << QString::fromStdString(counted(static_cast<std::int64_t>(rows.size()), "item"));
    QLabel* count = plainLabel(lines_.back(), card_);
    count->setFont(pixelFont(13, QFont::DemiBold));
    column->addWidget(count);

    const auto keywordMask = CreateShellText::keywords(mask_);
    // Digits of one width: Qt 6.4 cannot ask for tabular figures, so the system fixed font.
    QFont digits = pixelFont(12.5);
    digits.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // The match and bid columns are as wide as their widest text (at least their usual width),
    // so "ad group bid" or a long amount shows whole and the columns line up.
    const QFontMetrics plainMetrics(pixelFont(12.5));
    const QFontMetrics digitMetrics(digits);
    int matchWidth = 60;
    int bidWidth = 90;
    const CreateSheetText::Limited cut = CreateSheetText::limited(rows.size(), limit);
    for (std::size_t i = 0; i < cut.shown; ++i) {
        matchWidth = std::max(matchWidth, plainMetrics.horizontalAdvance(QString::fromStdString(rows[i].match)) + 2);
        bidWidth = std::max(bidWidth, digitMetrics.horizontalAdvance(QString::fromStdString(rows[i].bid)) + 2);
    }
    for (std::size_t i = 0; i < cut.shown; ++i) {
        const Row& row = rows[i];
        const QString text = QString::fromStdString(keywordMask ? keywordMask(row.text) : row.text);
        auto* line = new QWidget(card_);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        QLabel* name = CreateListText::line(text, 12.5, line);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QLabel* match = plainLabel(QString::fromStdString(row.match), line);
        match->setObjectName(QStringLiteral("createPreviewSecondary"));
        match->setFont(pixelFont(12.5));
        match->setFixedWidth(matchWidth);
        QLabel* bid = plainLabel(QString::fromStdString(row.bid), line);
        bid->setObjectName(QStringLiteral("createPreviewSecondary"));
        bid->setFont(digits);
        bid->setFixedWidth(bidWidth);
        bid->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(name, 1);
        layout->addWidget(match);
        layout->addWidget(bid);
        column->addWidget(line);
        lines_ << text + QStringLiteral(" | ") + match->text() + QStringLiteral(" | ") + bid->text();
    }
    if (cut.more) {
        lines_ << QString::fromStdString(*cut.more);
        column->addWidget(CreateListText::moreLine(lines_.back(), card_));
    }
    lookChangedEvent();
}

void CreateKeywordPreview::lookChangedEvent() {
    for (QLabel* label : card_->findChildren<QLabel*>(QStringLiteral("createPreviewSecondary"))) {
        setTextColor(label, CreateLook::text2(*this));
    }
}

}  // namespace zentor
