#pragma once

#include "Zentor/look/widgets/ItemListLayout.h"

namespace zentor {

// Shows the first of its forms whose ideal width fits the width it is given, the last one when
// none does, and hides the others. Its ideal size is the first form's; its height at a width is
// that of the form it would show there.
class FirstFitLayout : public ItemListLayout {
    Q_OBJECT

public:
    explicit FirstFitLayout(QWidget* parent = nullptr);

    // Forms are tried in the order added; the layout takes them as children of its widget.
    void addForm(QWidget* form);
    // The index of the form shown at `width` (−1 without forms).
    int formFor(int width) const;
    int shownForm() const { return shown_; }

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // The height a form needs at a width.
    static int formHeight(const QWidget* form, int width);
    QWidget* form(int index) const { return itemAt(index)->widget(); }
    void show(int index);

    int shown_ = -1;
};

}  // namespace zentor
