#include "Zentor/look/widgets/NoticeBox.h"

#include <QMessageBox>

namespace zentor {

QMessageBox* openNotice(QWidget* parent, const QString& title, const QString& text, bool warning) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    if (warning) box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(title);
    // Outside text (a file error, a name) is shown as it is, never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setStandardButtons(QMessageBox::Ok);
    box->open();
    return box;
}

}  // namespace zentor
