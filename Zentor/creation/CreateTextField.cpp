/*
 * Keeps two editors in one row, one for the styled looks and one for the classic look, and shows
 * just the one that fits the present look. Typing in either copies the text to the other and emits
 * textEdited once, so text() can read the classic editor whichever is visible. lookChangedEvent
 * swaps the editors and carries the focus over, and setInvalid marks both, so the mark survives a
 * swap.
 */
#include "Zentor/creation/CreateTextField.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

#include "Zentor/creation/CreateLook.h"
#include "Zentor/look/LookSheetParts.h"
#include "Zentor/look/PlainColors.h"

namespace zentor {

CreateTextField::CreateTextField(const QString& prompt, int width, QWidget* parent)
    : LookWidget(parent),
      styled_(new LookTextField(prompt, width, Qt::AlignLeft, this)),
      classic_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("createTextField"));
    classic_->setPlaceholderText(prompt);
    classic_->setFixedWidth(width);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(styled_);
    row->addWidget(classic_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Both editors hold the text, so the look can change under the user's typing.
    connect(styled_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText does not emit textEdited; the blocker also holds back the hidden editor's
        // textChanged.
        const QSignalBlocker quiet(classic_);
        classic_->setText(text);
        emit textEdited(text);
    });
    connect(classic_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QSignalBlocker quiet(styled_->lineEdit());
        styled_->setText(text);
        emit textEdited(text);
    });
    lookChangedEvent();
}

QString CreateTextField::text() const { return classic_->text(); }

void CreateTextField::setText(const QString& text) {
    // QLineEdit::setText would move the cursor to the end and drop the undo history, so equal text
    // is left alone.
    if (text == classic_->text()) return;
    classic_->setText(text);
    styled_->setText(text);
}

void CreateTextField::setInvalid(bool invalid) {
    invalid_ = invalid;
    styled_->setInvalid(invalid);
    // The outline lies over the standard field, so the field draws it itself.
    classic_->setStyleSheet(
        invalid ? QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 5px; padding: 2px 4px; }")
                      .arg(PlainColors::red().name())
                : QString());
}

QLineEdit* CreateTextField::lineEdit() const { return styledShown() ? styled_->lineEdit() : classic_; }

bool CreateTextField::styledShown() const { return CreateLook::styled(*this); }

void CreateTextField::lookChangedEvent() {
    const bool styled = styledShown();
    // The look's field draws in the look this field is drawn in, however that was chosen.
    styled_->setLook(look());
    // Read before the switch, since hiding an editor takes its focus away.
    const bool focused = classic_->hasFocus() || styled_->lineEdit()->hasFocus();
    styled_->setVisible(styled);
    classic_->setVisible(!styled);
    setFocusProxy(lineEdit());
    if (focused) lineEdit()->setFocus();
}

}  // namespace zentor
