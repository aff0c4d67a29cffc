#include "Zentor/foundation/PlainToolTip.h"

#include <QTextDocument>

namespace zentor {

QString plainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

}  // namespace zentor
