#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include "Zentor/look/AppLook.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zentor {

// The small pieces the RevenueCat tab's sections are built from.
namespace RevenueCatTabParts {

// The filled 9-point circle of a working connection.
class StatusDot : public QWidget {
    Q_OBJECT

public:
    StatusDot(const QColor& color, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

// A button that Return never presses.
QPushButton* tabButton(const QString& text, const char* name, QWidget* parent);
QLabel* textLabel(const QString& text, double size, QFont::Weight weight, QWidget* parent);
// A field whose input is hidden while typing, in the look's input style.
QLineEdit* secureField(const std::string& text, const std::string& placeholder, const char* accessibleName,
                       const char* name, const LookTheme& theme, AppLook look, QWidget* parent);

}  // namespace RevenueCatTabParts

}  // namespace zentor
