#include <QApplication>
#include <QStandardItemModel>
#include <QTest>

#include "Zentor/bids/PreviewListView.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

// Rows that wrap below 300 px: twice as tall there.
class WrappingRows final : public PreviewRowDelegate {
public:
    using PreviewRowDelegate::PreviewRowDelegate;
    int rowHeight(const QModelIndex&, int width) const override { return width < 300 ? 40 : 20; }
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
};

TEST(PreviewListViewTest, ANarrowerListLaysItsRowsOutAgain) {
    QStandardItemModel model(3, 1);
    PreviewListView list;
    WrappingRows rows(&list);
    list.setItemDelegate(&rows);
    list.setModel(&model);
    list.resize(400, 200);
    list.show();
    const auto secondRowTop = [&] { return list.visualRect(model.index(1, 0)).top(); };
    QTest::qWaitFor([&] { return secondRowTop() == 20; }, 2000);
    ASSERT_EQ(secondRowTop(), 20);

    // A scroll bar appearing or the sheet narrowing leaves less width: a text may wrap again,
    // and the rows below it must move down rather than be drawn over.
    list.resize(250, 200);
    QTest::qWaitFor([&] { return secondRowTop() == 40; }, 2000);
    EXPECT_EQ(secondRowTop(), 40);
    EXPECT_EQ(list.visualRect(model.index(2, 0)).top(), 80);
}

}  // namespace
}  // namespace zentor
