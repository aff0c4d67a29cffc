#include "Zentor/look/widgets/ReadingTabOrder.h"

#include <QLayout>
#include <QScrollArea>
#include <QWidget>

namespace zentor::ReadingTabOrder {

namespace {

void collect(QWidget* widget, QList<QWidget*>& found);

void collect(QLayout* layout, QList<QWidget*>& found) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            collect(widget, found);
        } else if (QLayout* inner = item->layout()) {
            collect(inner, found);
        }
    }
}

void collect(QWidget* widget, QList<QWidget*>& found) {
    if (auto* area = qobject_cast<QScrollArea*>(widget)) {
        // The area only scrolls; its content holds the fields.
        if (area->widget()) collect(area->widget(), found);
        return;
    }
    // A widget that hands its focus to a part of its own layout is reached through that part.
    if ((widget->focusPolicy() & Qt::TabFocus) && !(widget->focusProxy() && widget->layout())) found << widget;
    if (QLayout* layout = widget->layout()) collect(layout, found);
}

}  // namespace

QList<QWidget*> of(QWidget* root) {
    QList<QWidget*> found;
    if (root && root->layout()) collect(root->layout(), found);
    return found;
}

void apply(const QList<QWidget*>& widgets) {
    for (qsizetype i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

QWidget* firstReachable(const QList<QWidget*>& widgets) {
    for (QWidget* widget : widgets) {
        if (widget->isVisible() && widget->isEnabled()) return widget;
    }
    return nullptr;
}

}  // namespace zentor::ReadingTabOrder
