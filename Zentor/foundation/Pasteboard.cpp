#include "Zentor/foundation/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zentor {

void copyToPasteboard(const std::string& text) {
    if (text.empty()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(text));
}

}  // namespace zentor
