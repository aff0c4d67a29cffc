#pragma once

#include <QLayout>

#include <vector>

namespace zentor {

// The item keeping of a hand-made layout: the items in the order added, owned and deleted with
// the layout. Subclasses place them.
class ItemListLayout : public QLayout {
    Q_OBJECT

public:
    explicit ItemListLayout(QWidget* parent = nullptr);
    ~ItemListLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

protected:
    // The items that take part in the layout (not hidden).
    std::vector<QLayoutItem*> shownItems() const;
    // The least size that holds any one shown item at its minimum size, with the margins: the
    // minimum of a layout that puts items on lines of their own when need be.
    QSize largestShownMinimum() const;

private:
    std::vector<QLayoutItem*> items_;
};

}  // namespace zentor
