#include "Zentor/creation/CreateListStats.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/creation/CreateListText.h"
#include "Zentor/creation/CreateLook.h"
#include "Zentor/creation/CreateSkipList.h"
#include "Zentor/creation/model/CreateShellText.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/ViewParts.h"
#include "ZentorCore/creation/CreationWording.h"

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
    : LookWidget(parent), mask_(mask), headline_(plainLabel(QString(), this)), note_(plainLabel(QString(), this)),
      duplicates_(new CreateSkipList(mask, this)), already_(new CreateSkipList(mask, this)),
      rejected_(new QWidget(this)), rejectedColumn_(new QVBoxLayout(rejected_)) {
    setObjectName(QStringLiteral("createListStats"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->setAlignment(Qt::AlignTop);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    headline_->setFont(pixelFont(12.5, QFont::DemiBold));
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
    showSkipList(duplicates_, QString::fromStdString(CreateSheetText::counted(count, "duplicate") + " skipped"),
                 input.duplicateItems);
    showSkipList(already_,
                 QString::fromStdString(decimalText(static_cast<std::int64_t>(input.alreadyItems.size())) + " " + already),
                 input.alreadyItems);

    CreateListText::clear(rejectedColumn_);
    std::vector<std::string> texts;
    const auto mask = CreateShellText::keywords(mask_);
    for (const KeywordRejection& rejection : input.rejected) texts.push_back(CreateSheetText::rejectionLine(rejection, mask));
    const CreateSheetText::Shown shown = CreateSheetText::firstOf(texts, CreateSheetText::listLimit);
    rejectedLines_.clear();
    for (QLabel* label : CreateListText::addShown(rejectedColumn_, shown, 12, rejected_, rejectedLines_)) {
        label->setObjectName(QStringLiteral("createRejectedLine"));
        label->setWordWrap(true);
        // At most two lines, always at their full height.
        label->setMaximumHeight(2 * QFontMetrics(label->font()).lineSpacing());
    }
    rejected_->setVisible(!input.rejected.empty());
    lookChangedEvent();
}

void CreateListStats::lookChangedEvent() {
    setTextColor(note_, CreateLook::text2(*this));
    const QColor bad = CreateLook::styled(*this) ? theme().bad.text : PlainColors::red();
    for (QLabel* label : rejected_->findChildren<QLabel*>(QStringLiteral("createRejectedLine"))) setTextColor(label, bad);
}

}  // namespace zentor
