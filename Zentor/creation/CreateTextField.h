#pragma once

#include <QString>

#include "Zentor/look/LookWidget.h"

class QLineEdit;

namespace zentor {

class LookTextField;

// A one-line entry of a create form: the look's text field in the calm and bold looks, a
// standard rounded field exactly `width` wide with a red outline while invalid in the classic
// look. The sheet decides validity; the field only shows it.
class CreateTextField : public LookWidget {
    Q_OBJECT

public:
    CreateTextField(const QString& prompt, int width, QWidget* parent = nullptr);

    QString text() const;
    // Sets the text without telling textEdited.
    void setText(const QString& text);
    void setInvalid(bool invalid);
    bool invalid() const { return invalid_; }
    // The editor the present look shows.
    QLineEdit* lineEdit() const;
    // Whether the classic field's red outline shows.
    bool showsClassicOutline() const { return invalid_ && !styledShown(); }

signals:
    // The user changed the text.
    void textEdited(const QString& text);

protected:
    void lookChangedEvent() override;

private:
    bool styledShown() const;

    LookTextField* styled_;
    QLineEdit* classic_;
    bool invalid_ = false;
};

}  // namespace zentor
