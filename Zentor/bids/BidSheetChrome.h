#pragma once

#include <string>

#include <QColor>
#include <QString>

#include "Zentor/look/LookWidget.h"

class QAbstractButton;
class QMessageBox;
class QTableWidget;
class QVBoxLayout;

namespace zentor {

class NameMask;

// What both bid sheets share around their content: the card their controls and previews
// sit on, the confirmation, the failure text and how the sheet's look reaches its parts.

// The look's card (fill, radius and inner border) behind a padded column.
class BidCard : public LookWidget {
    Q_OBJECT

public:
    BidCard(int horizontalPadding, int verticalPadding, int spacing, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_;
};

namespace BidSheetChrome {

// The system red of the plain look's problem texts.
QColor plainRed();

// The window-modal confirmation: "Cancel" in the reject role and the update button in the
// destructive role, which the caller connects. Not opened yet.
QMessageBox* confirmation(QWidget* parent, const std::string& title, const std::string& message,
                          const std::string& updateLabel, QAbstractButton** updateButton);

// A free text as shown (a failure, a message naming a keyword): scrubbed of known names
// while they are hidden.
QString scrubbed(const std::string& text, NameMask* mask);

// Empties a preview table at once: the cell widgets of the old rows disappear now rather than
// when their deletion comes round.
void clearTable(QTableWidget* table);

// Every look part inside `root` draws in `look`, whatever window holds the sheet.
void handLookDown(QWidget* root, AppLook look);

// The bold look draws its footer buttons as capsules: the prominent one filled in the accent,
// the others outlined. The other looks keep the standard buttons.
void styleButton(QAbstractButton* button, AppLook look, bool prominent);

}  // namespace BidSheetChrome

}  // namespace zentor
