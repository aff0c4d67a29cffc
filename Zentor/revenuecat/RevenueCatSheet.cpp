#include "Zentor/revenuecat/RevenueCatSheet.h"

#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include "Zentor/foundation/SheetPlacement.h"
#include "Zentor/look/CalmStyles.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

RevenueCatSheet::RevenueCatSheet(AppLook look, const QString& objectName, int width, QWidget* parent)
    : QDialog(parent), look_(look) {
    setObjectName(objectName);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(width);
}

LookTheme RevenueCatSheet::theme() const { return AppLooks::theme(drawnLook(), colorSchemeOf(palette())); }

void RevenueCatSheet::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) placeOverParentWindow(this);
    QDialog::showEvent(event);
}

QVBoxLayout* RevenueCatSheet::column(int spacing) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(spacing);
    CalmChrome::apply(this, theme(), drawnLook());
    return layout;
}

QLabel* styledLabel(const std::string& text, double size, InlineSpans spans, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(inlineMarkdownHtml(text, spans)), parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setFont(pixelFont(size));
    return label;
}

QLabel* noteLabel(const std::string& text, double size, const QColor& color, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(pixelFont(size));
    setTextColor(label, color);
    return label;
}

}  // namespace zentor
