#include "Zentor/revenuecat/RevenueCatSheet.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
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

RoundedBox::RoundedBox(const QColor& fill, const QColor& border, double radius, QWidget* parent)
    : QWidget(parent), fill_(fill), border_(border), radius_(radius) {}

void RoundedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border_, 1));
    painter.setBrush(fill_);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

QLabel* styledLabel(const std::string& text, double size, InlineSpans spans, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(inlineMarkdownHtml(text, spans)), parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setFont(pixelFont(size));
    return label;
}

void markDestructive(QPushButton* button, const LookTheme& theme) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, theme.bad.text);
    button->setPalette(palette);
    button->setProperty("destructive", true);
}

QLabel* noteLabel(const std::string& text, double size, const QColor& color, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(pixelFont(size));
    setTextColor(label, color);
    return label;
}

}  // namespace zentor
