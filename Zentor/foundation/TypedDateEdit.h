#pragma once

#include <QDate>
#include <QDateEdit>

namespace zentor {

// A date field that takes typing in the locale's short format with a four-digit year and never
// turns a typed day that does not exist into another one. Qt's parser moves "2/30/2026" to the
// 28th while it is typed (and again when the field is left); here the text stays as typed, not
// acceptable, so whoever reads the field can say that it is refused.
//
// A whole date can be typed over the whole text (Ctrl+A, then "2/14/2026"): the first key goes
// into the first section, and a separator typed after a section that was already complete
// (Qt moves on by itself) does not skip the next one.
class TypedDateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit TypedDateEdit(QWidget* parent = nullptr);

    // The text in the field as the user left it.
    QString typedText() const;
    // The day that text names in the field's format, within its limits; invalid otherwise.
    QDate typedDate() const;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QDate dateIn(const QString& text) const;

    // The last key completed its section and Qt moved on to the next one.
    bool movedOn_ = false;
};

}  // namespace zentor
