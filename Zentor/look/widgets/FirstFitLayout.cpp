#include "Zentor/look/widgets/FirstFitLayout.h"

#include <QWidget>

namespace zentor {

FirstFitLayout::FirstFitLayout(QWidget* parent) : ItemListLayout(parent) {}

void FirstFitLayout::addForm(QWidget* widget) {
    addWidget(widget);
    shown_ = -2;  // every form's visibility is set anew
    show(formFor(geometry().width()));
}

int FirstFitLayout::formFor(int width) const {
    // Forms are measured by their own size hints: a hidden form's layout item would say 0.
    for (int i = 0; i < count(); ++i)
        if (form(i)->sizeHint().width() <= width) return i;
    return count() - 1;
}

int FirstFitLayout::formHeight(const QWidget* form, int width) {
    return form->hasHeightForWidth() ? form->heightForWidth(width) : form->sizeHint().height();
}

QSize FirstFitLayout::sizeHint() const { return count() == 0 ? QSize() : form(0)->sizeHint(); }

QSize FirstFitLayout::minimumSize() const {
    return count() == 0 ? QSize() : QSize(0, form(count() - 1)->minimumSizeHint().height());
}

int FirstFitLayout::heightForWidth(int width) const {
    const int index = formFor(width);
    return index < 0 ? 0 : formHeight(form(index), width);
}

void FirstFitLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const int index = formFor(rect.width());
    show(index);
    if (index >= 0) form(index)->setGeometry(rect);
}

void FirstFitLayout::show(int index) {
    // Only a change of form touches visibility, so laying out again settles at once.
    if (index == shown_) return;
    shown_ = index;
    for (int i = 0; i < count(); ++i) form(i)->setVisible(i == index);
}

}  // namespace zentor
