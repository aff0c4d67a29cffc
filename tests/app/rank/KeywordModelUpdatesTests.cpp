#include <QItemSelectionModel>
#include <QListView>
#include <QSignalSpy>
#include <QTableView>

#include "Zentor/rank/BoldBoardModel.h"
#include "Zentor/rank/KeywordTableModel.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/support/model/NotesModel.h"
#include "tests/app/helpers/CheckedModel.h"
#include "tests/app/notes/LoadedNotes.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

// The calm table's model and the bold board's, each in a view of its kind.
struct CalmRows {
    using Model = KeywordTableModel;
    using View = QTableView;
    static std::string idAt(const Model& model, int row) {
        const CalmRowDisplay* display = model.rowAt(row);
        return display ? display->rowId : std::string();
    }
};
struct BoardRows {
    using Model = BoldBoardModel;
    using View = QListView;
    static std::string idAt(const Model& model, int row) {
        const BoldCardDisplay* card = model.cardAt(row);
        return card ? card->row->rowId : std::string("header");
    }
};

// The models of the keyword rows as their screens wire them: rebuilt once per batch of the
// session's changes and once per change of the notes, under the model tester, with rows
// selected and a current row in the view. The view has no selection of its own to restore:
// what it keeps, it keeps through the model's signals.
template <typename Rows>
class KeywordModelUpdates : public SessionFixture {
protected:
    using Model = typename Rows::Model;

    KeywordModelUpdates() {
        KeywordFilter filter = session().screenState()->filter();
        filter.kinds = {VerdictKind::behind, VerdictKind::lowShare, VerdictKind::leading, VerdictKind::noData};
        session().screenState()->setFilter(filter);
        session().rank()->setResult(checkResult(
            {status(1, "shoes", RankVerdict::behind(3), "1.50"), status(2, "boots", RankVerdict::lowShare(), "2.00"),
             status(3, "socks", RankVerdict::leading(), "0.90"), status(4, "hats", RankVerdict::behind(2), "1.20")}));
        settle();

        model = std::make_unique<Model>(session().keywordScreen(), &mask, nullptr, notes.get());
        checked = std::make_unique<CheckedModel>(model.get());
        QObject::connect(session().keywordRows(), &SessionRows::rowsChanged, model.get(), [this] { model->rebuild(); });
        QObject::connect(notes.get(), &NotesModel::fileChanged, model.get(), [this] { model->rebuild(); });
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setModel(model.get());
    }
    ~KeywordModelUpdates() override {
        view.setModel(nullptr);
        checked.reset();
        model.reset();
    }

    static KeywordRankStatus status(std::int64_t id, const char* text, RankVerdict verdict, const char* bid) {
        KeywordRankStatus made = sessionStatus(id, text, verdict, "US");
        made.currentBid = Money{bid, "USD"};
        return made;
    }
    static BidChangeResult raise(std::int64_t id, const char* from, const char* to) {
        BidChangeResult raised;
        raised.change.keywordId = id;
        raised.change.text = "keyword";
        raised.change.matchType = "EXACT";
        raised.change.oldBid = Money(from, "USD");
        raised.change.newBid = Money(to, "USD");
        raised.success = true;
        return raised;
    }
    NoteKey noteKey(std::int64_t id) const { return NoteKey{7, key.adamId, NoteKind::keyword, id}; }

    void select(const std::set<std::string>& ids, const std::string& current) {
        QItemSelection selection;
        for (const auto& id : ids) {
            const QModelIndex index = model->index(model->rowOf(id), 0);
            selection.select(index, index);
        }
        view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view.selectionModel()->setCurrentIndex(model->index(model->rowOf(current), 0), QItemSelectionModel::NoUpdate);
    }
    std::set<std::string> selectedIds() const {
        std::set<std::string> ids;
        for (const QModelIndex& index : view.selectionModel()->selectedRows())
            ids.insert(Rows::idAt(*model, index.row()));
        return ids;
    }
    std::string currentId() const { return Rows::idAt(*model, view.selectionModel()->currentIndex().row()); }
    // The ids of the rows the dataChanged signals caught by `spy` name, every cell of each.
    std::set<std::string> announced(const QSignalSpy& spy) const {
        std::set<std::string> ids;
        for (const auto& signal : spy) {
            const auto from = signal.at(0).template value<QModelIndex>();
            const auto to = signal.at(1).template value<QModelIndex>();
            EXPECT_EQ(from.column(), 0);
            EXPECT_EQ(to.column(), static_cast<const QAbstractItemModel&>(*model).columnCount() - 1);
            for (int row = from.row(); row <= to.row(); ++row) ids.insert(Rows::idAt(*model, row));
        }
        return ids;
    }

    LoadedNotes notes{folder / "notes" / "notes.json", clock.clock()};
    std::unique_ptr<Model> model;
    std::unique_ptr<CheckedModel> checked;
    typename Rows::View view;
};

using KeywordModels = ::testing::Types<CalmRows, BoardRows>;
TYPED_TEST_SUITE(KeywordModelUpdates, KeywordModels);

TYPED_TEST(KeywordModelUpdates, AChangeOfAFewRowsAnnouncesThoseRowsAndKeepsTheSelection) {
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> change;
        std::set<std::string> touched;
    };
    AppSession& session = this->session();
    NotesModel& notes = *this->notes;
    const std::vector<Case> cases = {
        {"a test bid",
         {},
         [&] {
             session.bids()->record({this->raise(2, "2.00", "2.40")}, true);
             session.applyTestBids({{2, Money("2.40", "USD")}});
         },
         {"2|US"}},
        {"a bid read back from Apple",
         {},
         [&] {
             session.applyVerifiedBids({{2, Money("2.10", "USD")}});
         },
         {"2|US"}},
        {"a pending mark", {}, [&] { session.bids()->record({this->raise(4, "1.20", "1.30")}, false); }, {"4|US"}},
        {"a note saved", {}, [&] { notes.set("ask about the price", this->noteKey(3)); }, {"3|US"}},
        {"a note removed",
         [&] { notes.set("gone soon", this->noteKey(1)); },
         [&] { notes.remove(this->noteKey(1)); },
         {"1|US"}},
        {"a new result with the same rows",
         {},
         [&] {
             CheckResult next = *session.rank()->result();
             next.statuses[2].impressions = 5000;
             session.rank()->setResult(next);
         },
         {"3|US"}},
        {"nothing shown changes", {}, [&] { session.rank()->setResult(*session.rank()->result()); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before();
        this->settle();
        this->select({"1|US", "3|US"}, "3|US");
        QSignalSpy resets(this->model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy layouts(this->model.get(), &QAbstractItemModel::layoutChanged);
        QSignalSpy changes(this->model.get(), &QAbstractItemModel::dataChanged);

        c.change();
        session.bids()->flush();
        this->settle();

        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(layouts.count(), 0);
        EXPECT_EQ(this->announced(changes), c.touched);
        EXPECT_EQ(this->selectedIds(), (std::set<std::string>{"1|US", "3|US"}));
        EXPECT_EQ(this->currentId(), "3|US");
    }
}

TYPED_TEST(KeywordModelUpdates, ABidThatMovesItsRowUnderTheSortMovesTheSelectionWithIt) {
    this->session().screenState()->setSortOrder({{KeywordSortKey::bid, false}});
    this->settle();
    // Behind, by bid: hats (1.20) before shoes (1.50).
    ASSERT_LT(this->model->rowOf("4|US"), this->model->rowOf("1|US"));
    this->select({"4|US"}, "4|US");
    QSignalSpy resets(this->model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy layouts(this->model.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy changes(this->model.get(), &QAbstractItemModel::dataChanged);

    this->session().applyTestBids({{4, Money("1.80", "USD")}});
    this->settle();

    EXPECT_GT(this->model->rowOf("4|US"), this->model->rowOf("1|US"));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(this->announced(changes), (std::set<std::string>{"4|US"}));
    EXPECT_EQ(this->selectedIds(), (std::set<std::string>{"4|US"}));
    EXPECT_EQ(this->currentId(), "4|US");
}

TYPED_TEST(KeywordModelUpdates, AChangeOfTheWholeListResetsOnce) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    AppSession& session = this->session();
    NameMask& mask = this->mask;
    const std::vector<Case> cases = {
        {"a new sort",
         [&] {
             session.screenState()->setSortOrder({{KeywordSortKey::keyword, false}});
         }},
        {"a reversed sort",
         [&] {
             session.screenState()->setSortOrder({{KeywordSortKey::keyword, true}});
         }},
        {"Hide Names on", [&] { mask.setEnabled(true); }},
        {"Hide Names off", [&] { mask.setEnabled(false); }},
        {"a filter that hides rows",
         [&] {
             KeywordFilter filter = session.screenState()->filter();
             filter.kinds = {VerdictKind::behind};
             session.screenState()->setFilter(filter);
         }},
        {"a new result with other rows",
         [&] {
             session.rank()->setResult(checkResult({this->status(5, "gloves", RankVerdict::behind(4), "1.00"),
                                                    this->status(6, "scarf", RankVerdict::behind(5), "1.10")}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy resets(this->model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy layouts(this->model.get(), &QAbstractItemModel::layoutChanged);
        QSignalSpy changes(this->model.get(), &QAbstractItemModel::dataChanged);
        c.change();
        this->settle();
        EXPECT_EQ(resets.count(), 1);
        EXPECT_EQ(layouts.count(), 0);
        EXPECT_EQ(changes.count(), 0);
    }
}

}  // namespace
}  // namespace zentor::test
