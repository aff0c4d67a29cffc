#include "Zentor/creation/CreatePasteBox.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Zentor/look/LookSheetParts.h"

namespace zentor {

CreatePasteBox::CreatePasteBox(int minHeight, QWidget* parent) : LookWidget(parent), editor_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("createPasteBox"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(editor_);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(13);
    editor_->setFont(mono);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setTabChangesFocus(true);
    // The box paints its own background; the editor's scroll background stays hidden.
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    setMinimumHeight(minHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] { emit textEdited(text()); });
}

QString CreatePasteBox::text() const { return editor_->toPlainText(); }

void CreatePasteBox::setText(const QString& text) {
    if (text == this->text()) return;
    const QSignalBlocker quiet(editor_);
    editor_->setPlainText(text);
}

void CreatePasteBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLookFieldBox(painter, QRectF(rect()), palette().color(QPalette::Window), theme().cardBorder);
}

}  // namespace zentor
