#pragma once

class QToolButton;
class QWidget;

namespace zentor {

class SheetRequests;

// The toolbar's "New" button: a pull-down of the create menu without a menu indicator, whose
// entries put a create request into the session.
QToolButton* createMenuButton(SheetRequests* sheets, QWidget* parent);

}  // namespace zentor
