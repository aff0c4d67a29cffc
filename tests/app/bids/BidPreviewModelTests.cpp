#include <QSignalSpy>

#include "Zentor/bids/BidPreviewModel.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

ChangeRowDisplay changeRow(const char* keyword, const char* newBid = "$1.10") {
    ChangeRowDisplay row;
    row.keyword = QString::fromUtf8(keyword);
    row.newBid = QString::fromUtf8(newBid);
    return row;
}

RaiseRowDisplay raiseRow(const char* keyword, const char* cap = "") {
    RaiseRowDisplay row;
    row.keyword = QString::fromUtf8(keyword);
    row.cap = QString::fromUtf8(cap);
    row.amounts.hasNew = true;
    row.newAmount = 1.10;
    return row;
}

// A new value re-reads the rows it changed; only other rows reset the views.
TEST(BidPreviewModelTest, NewValuesAnnounceTheChangedRowsAndOtherRowsAReset) {
    ChangePreviewModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.setRows({changeRow("alpha"), changeRow("beta"), changeRow("gamma")});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);

    model.setRows({changeRow("alpha"), changeRow("beta", "$1.20"), changeRow("gamma", "$1.30")});
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    const auto from = changed.at(0).at(0).value<QModelIndex>();
    const auto to = changed.at(0).at(1).value<QModelIndex>();
    EXPECT_EQ(from.row(), 1);
    EXPECT_EQ(to.row(), 2);
    EXPECT_EQ(to.column(), ChangePreviewModel::columnTotal - 1);
    EXPECT_EQ(model.data(model.index(2, ChangePreviewModel::newBid), Qt::DisplayRole).toString(),
              QStringLiteral("$1.30"));

    model.setRows({changeRow("alpha"), changeRow("beta", "$1.20"), changeRow("gamma", "$1.30")});
    EXPECT_EQ(changed.count(), 1) << "the same values announce nothing";

    model.setRows({changeRow("alpha")});
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rowCount(), 1);
}

// The lines show the "Limit" column only while a row was held back; every row then draws anew.
TEST(BidPreviewModelTest, TheLimitColumnComesAndGoesWithTheCaps) {
    RaisePreviewModel model;
    model.setRows({raiseRow("alpha"), raiseRow("beta")});
    EXPECT_FALSE(model.showsLimit());
    EXPECT_EQ(model.line(0).size(), 5u);
    EXPECT_EQ(model.lineTitles().back().first, QStringLiteral("Why"));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setRows({raiseRow("alpha"), raiseRow("beta", "Capped +30%")});
    EXPECT_TRUE(model.showsLimit());
    EXPECT_EQ(model.line(0).size(), 6u);
    EXPECT_EQ(model.lineTitles()[4], (std::pair<QString, int>{QStringLiteral("Limit"), 100}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 0) << "the first row gains the column too";
    EXPECT_EQ(model.line(1)[4].kind, PreviewCell::Kind::cap);
    EXPECT_EQ(model.line(1)[4].text, QStringLiteral("Capped +30%"));
}

}  // namespace
}  // namespace zentor
