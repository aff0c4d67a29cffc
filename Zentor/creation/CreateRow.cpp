#include "Zentor/creation/CreateRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/creation/CreateLook.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

CreateRow::CreateRow(const QString& label, QWidget* content, const QString& hint, QWidget* parent)
    : LookWidget(parent), label_(plainLabel(label, this)), content_(content) {
    setObjectName(QStringLiteral("createRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    label_->setFont(pixelFont(12.5, QFont::Medium));
    label_->setFixedWidth(130);
    label_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label_->setWordWrap(true);
    row->addWidget(label_, 0, Qt::AlignTop);
    column_ = new QVBoxLayout;
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(4);
    if (content_) column_->addWidget(content_, 0, Qt::AlignLeft);
    row->addLayout(column_, 1);
    setHint(hint);
    lookChangedEvent();
}

void CreateRow::setHint(const QString& hint) {
    if (hint.isEmpty()) {
        if (hint_) hint_->hide();
        return;
    }
    if (!hint_) {
        hint_ = plainLabel(QString(), this);
        hint_->setFont(pixelFont(11.5));
        hint_->setWordWrap(true);
        column_->addWidget(hint_);
        setTextColor(hint_, CreateLook::text2(*this));
    }
    hint_->setText(hint);
    hint_->show();
}

void CreateRow::lookChangedEvent() {
    setTextColor(label_, CreateLook::text2(*this));
    if (hint_) setTextColor(hint_, CreateLook::text2(*this));
}

}  // namespace zentor
