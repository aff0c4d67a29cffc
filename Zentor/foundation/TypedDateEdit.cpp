#include "Zentor/foundation/TypedDateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include "Zentor/foundation/DateFieldFormat.h"

#include <utility>

namespace zentor {

TypedDateEdit::TypedDateEdit(QWidget* parent) : QDateEdit(parent) { setDisplayFormat(fourDigitYearFormat(QLocale())); }

QString TypedDateEdit::typedText() const { return lineEdit()->text(); }

QDate TypedDateEdit::typedDate() const { return dateIn(typedText()); }

QDate TypedDateEdit::dateIn(const QString& text) const {
    const QDate read = locale().toDate(text, displayFormat());
    if (!read.isValid() || read < minimumDate() || read > maximumDate()) return {};
    return read;
}

QValidator::State TypedDateEdit::validate(QString& input, int& pos) const {
    QString judged = input;
    int at = pos;
    const QValidator::State state = QDateEdit::validate(judged, at);
    if (judged == input || dateIn(input).isValid()) {
        input = judged;
        pos = at;
        return state;
    }
    // The parser put another day in place of the typed one: keep what was typed, unfinished.
    return state == QValidator::Invalid ? QValidator::Invalid : QValidator::Intermediate;
}

void TypedDateEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.front().isPrint();
    const bool separator = printable && !typed.front().isLetterOrNumber();
    // The separator after a section Qt already left would take the user past the next one:
    // "2" completes the month and moves to the day, and "/" would then move on to the year.
    if (separator && std::exchange(movedOn_, false)) {
        event->accept();
        return;
    }
    // Over the whole text Qt takes no key: the new date starts in the first section.
    if (printable && lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text()) {
        setCurrentSectionIndex(0);
        setSelectedSection(sectionAt(0));
    }
    const int section = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    movedOn_ = printable && typed.front().isDigit() && currentSectionIndex() > section;
}

void TypedDateEdit::focusInEvent(QFocusEvent* event) {
    movedOn_ = false;
    QDateEdit::focusInEvent(event);
}

void TypedDateEdit::fixup(QString& input) const {
    // Only a text that already names a day may be tidied; anything else stays for the user to
    // see and correct, instead of becoming the nearest day that exists.
    if (dateIn(input).isValid()) QDateEdit::fixup(input);
}

}  // namespace zentor
