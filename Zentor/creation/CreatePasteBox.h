#pragma once

#include <QString>

#include "Zentor/look/LookWidget.h"

class QPlainTextEdit;

namespace zentor {

// A box for pasted lists: a monospaced editor at 13 points, padded by 6, at least `minHeight`
// high and free to grow, on the window background inside a one-point card-border outline.
// Return starts a new line here; it never presses a button.
class CreatePasteBox : public LookWidget {
    Q_OBJECT

public:
    explicit CreatePasteBox(int minHeight, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return editor_; }
    QString text() const;
    // Sets the text without telling textEdited.
    void setText(const QString& text);

signals:
    // The user changed the text.
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void lookChangedEvent() override { update(); }

private:
    QPlainTextEdit* editor_;
};

}  // namespace zentor
