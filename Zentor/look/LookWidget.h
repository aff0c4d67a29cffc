#pragma once

#include <QWidget>

#include "Zentor/look/AppLook.h"

#include <optional>

namespace zentor {

// A widget drawn in a look: the one set on it, else the look of the LookRoot around it
// (classic when there is none), with the colour scheme of its palette. The look components
// derive from it; their painting lives in static functions that table delegates share.
class LookWidget : public QWidget {
    Q_OBJECT

public:
    explicit LookWidget(QWidget* parent = nullptr);

    AppLook look() const;
    // Sheets and windows outside the main window's LookRoot hand their look down this way.
    void setLook(AppLook look);
    LookTheme theme() const;

protected:
    void changeEvent(QEvent* event) override;
    // Called when the look or the palette changed, before the widget repaints.
    virtual void lookChangedEvent() {}

private:
    std::optional<AppLook> look_;
};

}  // namespace zentor
