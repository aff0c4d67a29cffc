#include "Zentor/creation/CreateListStats.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/creation/CreateListText.h"
#include "Zentor/creation/CreateLook.h"
#include "Zentor/creation/CreateRejectionLine.h"
#include "Zentor/creation/CreateSkipList.h"
#include "Zentor/creation/model/CreateShellText.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/ViewParts.h"
#include "ZentorCore/creation/CreationWording.h"
#include "ZentorCore/platform/CountedNoun.h"

#include <algorithm>

namespace zentor {

namespace {

// Shows the list while it has items; an emptied list starts closed when it comes back.
void showSkipList(CreateSkipList* list, const QString& title, const std::vector<SkippedLine>& items) {
    if (items.empty()) {
        list->setOpen(false);
        list->hide();
        return;
    }
    list->setItems(title, items);
    list->show();
}

}  // namespace

CreateListStats::CreateListStats(NameMask* mask, QWidget* parent)
    : LookWidget(parent),
      mask_(mask),
      headline_(plainLabel(QString(), this)),
      note_(plainLabel(QString(), this)),
      duplicates_(new CreateSkipList(mask, this)),
      already_(new CreateSkipList(mask, this)),
      rejected_(new QWidget(this)),
      rejectedColumn_(new QVBoxLayout(rejected_)) {
    setObjectName(QStringLiteral("createListStats"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->setAlignment(Qt::AlignTop);
    // Wrapped lines need more height at a narrow width than the hint at the natural width, so
    // the height is never capped at the hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    headline_->setFont(pixelFont(12.5, QFont::DemiBold));
    // The counts run long; wrapped, they never widen the sheet past its window.
    headline_->setWordWrap(true);
    note_->setFont(pixelFont(12));
    note_->setWordWrap(true);
    rejectedColumn_->setContentsMargins(0, 0, 0, 0);
    rejectedColumn_->setSpacing(2);
    rejectedColumn_->setAlignment(Qt::AlignTop);
    for (QWidget* part : {static_cast<QWidget*>(headline_), static_cast<QWidget*>(note_),
                          static_cast<QWidget*>(duplicates_), static_cast<QWidget*>(already_), rejected_}) {
        column->addWidget(part);
    }
    setInput(Input{});
}

void CreateListStats::setInput(const Input& input) {
    const std::string already = CreateSheetText::alreadyWords(input.alreadyLabel, input.alreadyPlace);
    headline_->setText(QString::fromStdString(CreateSheetText::listStatsHeadline(
        input.toAdd, input.duplicates, input.already, already, input.rejected.size())));
    note_->setText(QString::fromStdString(input.note.value_or("")));
    note_->setVisible(input.note.has_value());

    const auto count = static_cast<std::int64_t>(input.duplicateItems.size());
    showSkipList(duplicates_, QString::fromStdString(counted(count, "duplicate") + " skipped"), input.duplicateItems);
    showSkipList(
        already_,
        QString::fromStdString(decimalText(static_cast<std::int64_t>(input.alreadyItems.size())) + " " + already),
        input.alreadyItems);

    CreateListText::clear(rejectedColumn_);
    rejectedLines_.clear();
    const auto mask = CreateShellText::keywords(mask_);
    const CreateSheetText::Limited cut = CreateSheetText::limited(input.rejected.size(), CreateSheetText::listLimit);
    for (std::size_t i = 0; i < cut.shown; ++i) {
        const CreateSheetText::RejectionParts parts = CreateSheetText::rejectionParts(input.rejected[i], mask);
        auto* line = new CreateRejectionLine(rejected_);
        line->setFont(pixelFont(12));
        line->setParts(QString::fromStdString(parts.prefix), QString::fromStdString(parts.keyword),
                       QString::fromStdString(parts.suffix));
        rejectedColumn_->addWidget(line);
        rejectedLines_ << line->wholeText();
    }
    if (cut.more) {
        rejectedLines_ << QString::fromStdString(*cut.more);
        rejectedColumn_->addWidget(CreateListText::moreLine(rejectedLines_.back(), rejected_));
    }
    rejected_->setVisible(!input.rejected.empty());
    lookChangedEvent();
}

void CreateListStats::resizeEvent(QResizeEvent* event) {
    LookWidget::resizeEvent(event);
    // The wrapped headline and note keep the height of their lines at the width they got.
    for (QLabel* label : {headline_, note_}) label->setMinimumHeight(std::max(0, label->heightForWidth(width())));
}

void CreateListStats::lookChangedEvent() {
    setTextColor(note_, CreateLook::text2(*this));
    const QColor bad = CreateLook::styled(*this) ? theme().bad.text : PlainColors::red();
    for (CreateRejectionLine* line : rejected_->findChildren<CreateRejectionLine*>()) setTextColor(line, bad);
}

}  // namespace zentor
