#pragma once

#include <QDialog>
#include <QPointer>

#include "Zentor/look/AppLook.h"
#include "Zentor/support/model/NoteEdit.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zentor {

class NameMask;
class NotesModel;

// Adds, edits or removes the note of one row. The row's name goes through the name mask;
// while Hide Names is on the note text is not shown and cannot be saved. A window-modal
// sheet: "Save" on Ctrl+Return, "Cancel" on Escape.
class NoteSheet : public QDialog {
    Q_OBJECT

public:
    NoteSheet(NoteEdit edit, NotesModel* notes, NameMask* mask, AppLook look, QWidget* parent = nullptr);

    const NoteEdit& edit() const { return edit_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* nameLabel() const { return name_; }
    QPlainTextEdit* editor() const { return editor_; }
    QLabel* hiddenLabel() const { return hidden_; }
    QLabel* footerLabel() const { return footer_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return save_; }

    // "Saved " and the date in the user's locale, then ". Notes stay on this Mac."
    static QString savedFooter(const RowNote& note);

private:
    void followMask();
    void saveNote();
    void removeNote();
    bool namesHidden() const;

    NoteEdit edit_;
    QPointer<NotesModel> notes_;
    QPointer<NameMask> mask_;
    QLabel* title_ = nullptr;
    QLabel* name_ = nullptr;
    QFrame* area_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
    QLabel* hidden_ = nullptr;
    QLabel* footer_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace zentor
