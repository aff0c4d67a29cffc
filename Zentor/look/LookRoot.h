#pragma once

#include <QPointer>
#include <QWidget>

#include "Zentor/look/AppLook.h"

namespace zentor {

class LookChoice;

// Wraps the content of a window and hands the chosen look down: views inside ask
// LookRoot::lookOf(widget). In the bold look the controls take the look's accent as their tint.
class LookRoot : public QWidget {
    Q_OBJECT

public:
    LookRoot(LookChoice* choice, QWidget* content, QWidget* parent = nullptr);

    AppLook look() const;
    QWidget* content() const { return content_; }

    // The look of the nearest LookRoot around `widget`; classic when there is none.
    static AppLook lookOf(const QWidget* widget);

signals:
    void lookChanged(zentor::AppLook look);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTint();

    QPointer<LookChoice> choice_;
    QWidget* content_ = nullptr;
    bool applying_ = false;
};

}  // namespace zentor
