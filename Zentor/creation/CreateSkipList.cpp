#include "Zentor/creation/CreateSkipList.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/creation/CreateListText.h"
#include "Zentor/creation/CreateLook.h"
#include "Zentor/creation/model/CreateShellText.h"
#include "Zentor/foundation/LiteralTitle.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

CreateSkipList::CreateSkipList(NameMask* mask, QWidget* parent)
    : LookWidget(parent),
      mask_(mask),
      toggle_(new QToolButton(this)),
      content_(new QWidget(this)),
      column_(new QVBoxLayout(content_)) {
    setObjectName(QStringLiteral("createSkipList"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    toggle_->setCheckable(true);
    toggle_->setAutoRaise(true);
    toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle_->setArrowType(Qt::RightArrow);
    toggle_->setFont(pixelFont(12));
    outer->addWidget(toggle_, 0, Qt::AlignLeft);
    column_->setContentsMargins(0, 2, 0, 0);
    column_->setSpacing(2);
    column_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    outer->addWidget(content_);
    content_->hide();
    connect(toggle_, &QToolButton::toggled, this, &CreateSkipList::setOpen);
}

void CreateSkipList::setItems(const QString& title, const std::vector<SkippedLine>& items) {
    toggle_->setText(literalTitle(title));
    items_ = items;
    rebuild();
}

bool CreateSkipList::isOpen() const { return toggle_->isChecked(); }

void CreateSkipList::setOpen(bool open) {
    toggle_->setChecked(open);
    toggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    content_->setVisible(open);
}

QString CreateSkipList::title() const { return toggle_->text(); }

void CreateSkipList::rebuild() {
    CreateListText::clear(column_);
    std::vector<std::string> texts;
    texts.reserve(items_.size());
    const auto mask = CreateShellText::keywords(mask_);
    for (const SkippedLine& item : items_) texts.push_back(CreateSheetText::skippedLine(item, mask));
    const CreateSheetText::Shown shown = CreateSheetText::firstOf(texts, CreateSheetText::listLimit);
    lines_.clear();
    CreateListText::addShown(column_, shown, 12, content_, lines_);
    lookChangedEvent();
}

void CreateSkipList::lookChangedEvent() {
    for (QLabel* label : content_->findChildren<QLabel*>(QStringLiteral("createListLine"))) {
        setTextColor(label, CreateLook::text2(*this));
    }
}

}  // namespace zentor
