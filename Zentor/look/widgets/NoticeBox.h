#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace zentor {

// Opens a plain-text message with one OK button over `parent`'s window, window-modal; it
// deletes itself once closed. Warnings show the warning icon.
QMessageBox* openNotice(QWidget* parent, const QString& title, const QString& text, bool warning = false);

}  // namespace zentor
