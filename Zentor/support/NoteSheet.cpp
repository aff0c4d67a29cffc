#include "Zentor/support/NoteSheet.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/LineLimitedLabel.h"
#include "Zentor/support/model/NotesModel.h"

#include <chrono>

namespace zentor {

namespace {

std::string shownName(const NoteEdit& edit, NameMask* mask) {
    if (!mask) return edit.name;
    switch (edit.key.kind) {
        case NoteKind::campaign: return mask->campaign(edit.key.entityId, edit.name);
        case NoteKind::adGroup: return mask->adGroup(edit.key.entityId, edit.name);
        case NoteKind::keyword: return mask->keyword(edit.name);
    }
    return edit.name;
}

}  // namespace

QString NoteSheet::savedFooter(const RowNote& note) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(note.savedAt.time_since_epoch()).count();
    const QDateTime saved = QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
    return QStringLiteral("Saved ") + QLocale().toString(saved, QLocale::ShortFormat) +
           QStringLiteral(". Notes stay on this computer.");
}

NoteSheet::NoteSheet(NoteEdit edit, NotesModel* notes, NameMask* mask, AppLook look, QWidget* parent)
    : QDialog(parent), edit_(std::move(edit)), notes_(notes), mask_(mask) {
    setObjectName(QStringLiteral("noteSheet"));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(420);
    const LookTheme theme = AppLooks::theme(look, colorSchemeOf(palette()));
    const RowNote* existing = notes_ ? notes_->note(edit_.key) : nullptr;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    title_ = plainLabel(existing ? QStringLiteral("Edit Note") : QStringLiteral("Add Note"), this);
    setWindowTitle(title_->text());
    title_->setObjectName(QStringLiteral("noteTitle"));
    title_->setFont(pixelFont(15, QFont::DemiBold));
    column->addWidget(title_);

    name_ = new LineLimitedLabel(1, Qt::ElideMiddle, this);
    name_->setObjectName(QStringLiteral("noteName"));
    setTextColor(name_, theme.text2);
    column->addWidget(name_);

    // The text area: a bordered, rounded frame holding the editor, or the hidden-text message.
    area_ = new QFrame(this);
    area_->setObjectName(QStringLiteral("noteArea"));
    area_->setMinimumHeight(140);
    const bool themed = look != AppLook::classic;
    const QColor border = themed ? theme.cardBorder : palette().color(QPalette::Mid);
    area_->setStyleSheet(QStringLiteral("#noteArea { border: 1px solid %1; border-radius: 6px; background: %2; }")
                             .arg(border.name(QColor::HexArgb),
                                  themed ? theme.card.name(QColor::HexArgb) : QStringLiteral("transparent")));
    auto* areaLayout = new QVBoxLayout(area_);
    areaLayout->setContentsMargins(1, 1, 1, 1);
    editor_ = new QPlainTextEdit(area_);
    editor_->setObjectName(QStringLiteral("noteEditor"));
    editor_->setFont(pixelFont(13));
    if (themed) {
        // The area's card colour shows through the editor.
        editor_->setFrameShape(QFrame::NoFrame);
        editor_->viewport()->setAutoFillBackground(false);
        editor_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    }
    editor_->setPlainText(existing ? QString::fromStdString(existing->text) : QString());
    // Tab moves on to the buttons, as in every other field; a note has no use for tab stops.
    editor_->setTabChangesFocus(true);
    areaLayout->addWidget(editor_);
    hidden_ = plainLabel(QStringLiteral("The note text is hidden while Hide Names is on."), area_);
    hidden_->setObjectName(QStringLiteral("noteHidden"));
    hidden_->setAlignment(Qt::AlignCenter);
    setTextColor(hidden_, theme.text2);
    areaLayout->addWidget(hidden_);
    column->addWidget(area_, 1);

    footer_ = plainLabel(existing ? savedFooter(*existing)
                                  : QStringLiteral("The date is saved with the note. Notes stay on this computer."),
                         this);
    footer_->setObjectName(QStringLiteral("noteFooter"));
    footer_->setFont(pixelFont(10));
    footer_->setWordWrap(true);
    setTextColor(footer_, theme.text2);
    column->addWidget(footer_);

    auto* buttons = new QHBoxLayout();
    if (existing) {
        remove_ = new QPushButton(QStringLiteral("Remove Note"), this);
        remove_->setObjectName(QStringLiteral("noteRemove"));
        remove_->setAutoDefault(false);
        setTextColor(remove_, theme.bad.text);
        connect(remove_, &QPushButton::clicked, this, &NoteSheet::removeNote);
        buttons->addWidget(remove_);
    }
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("noteCancel"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel_);
    save_ = new QPushButton(QStringLiteral("Save"), this);
    save_->setObjectName(QStringLiteral("noteSave"));
    save_->setAutoDefault(false);
    // Return types a line break in the note; Ctrl+Return saves.
    save_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    save_->setToolTip(QStringLiteral("Save the note (") + save_->shortcut().toString(QKeySequence::NativeText) +
                      QStringLiteral(")"));
    if (theme.capsuleControls)
        save_->setStyleSheet(
            QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 11px; padding: 4px 14px; }")
                .arg(theme.cardBorder.name(QColor::HexArgb)));
    connect(save_, &QPushButton::clicked, this, &NoteSheet::saveNote);
    buttons->addWidget(save_);
    column->addLayout(buttons);

    if (mask_) connect(mask_, &NameMask::enabledChanged, this, &NoteSheet::followMask);
    followMask();
    editor_->setFocus();
}

bool NoteSheet::namesHidden() const { return mask_ && mask_->enabled(); }

void NoteSheet::followMask() {
    const bool hidden = namesHidden();
    name_->setText(QString::fromStdString(shownName(edit_, mask_.data())));
    editor_->setVisible(!hidden);
    hidden_->setVisible(hidden);
    save_->setEnabled(!hidden);
}

void NoteSheet::saveNote() {
    if (namesHidden()) return;
    if (notes_) notes_->set(editor_->toPlainText().toStdString(), edit_.key);
    accept();
}

void NoteSheet::removeNote() {
    if (notes_) notes_->remove(edit_.key);
    accept();
}

}  // namespace zentor
