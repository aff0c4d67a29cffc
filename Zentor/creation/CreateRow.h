#pragma once

#include <QString>

#include "Zentor/look/LookWidget.h"

class QLabel;
class QVBoxLayout;

namespace zentor {

// One labelled line of a create form: the label in a 130-point column aligned right, then
// the content with an optional hint wrapping under it, then flexible space.
class CreateRow : public LookWidget {
    Q_OBJECT

public:
    CreateRow(const QString& label, QWidget* content, const QString& hint = {}, QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    // Null without a hint.
    QLabel* hint() const { return hint_; }
    QWidget* content() const { return content_; }
    void setHint(const QString& hint);

protected:
    void lookChangedEvent() override;

private:
    QLabel* label_;
    QLabel* hint_ = nullptr;
    QWidget* content_;
    QVBoxLayout* column_;
};

}  // namespace zentor
