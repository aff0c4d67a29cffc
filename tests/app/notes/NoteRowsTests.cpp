/*
 * Follows a keyword's note to the places that show or edit it: the row menu, the calm table, the
 * bold cards and the detail screen's sheet. The tests build one of these over the fixture's
 * session, its mask and one notes model, change a note or the editing request, and read the result
 * back. The table and card models are rebuilt after a change before they are read, while the sheet
 * follows `setEditing` directly. Notes are keyed by keyword id without the country, so the rows of
 * one keyword share a note.
 */
#include <QAction>
#include <QDialog>
#include <QTextDocument>

#include "Zentor/rank/BoldBoardModel.h"
#include "Zentor/rank/BoldCardDelegate.h"
#include "Zentor/rank/KeywordRowMenu.h"
#include "Zentor/rank/KeywordTableModel.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/shell/AppDetailSheets.h"
#include "Zentor/support/NoteSheet.h"
#include "Zentor/support/model/NotesModel.h"
#include "tests/app/notes/LoadedNotes.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

// The keyword rows' ways into the notes: the row menu, the calm table's mark and the sheet
// the detail screen presents.
class NoteRowsTest : public SessionFixture {
protected:
    // Gives three rows: "1|US" and "1|DE" for keyword 1, and "2|US" for keyword 2. The tests rely
    // on keyword 1 having two rows and keyword 2 having one.
    NoteRowsTest() {
        std::vector<KeywordRankStatus> statuses;
        for (const char* country : {"US", "DE"})
            statuses.push_back(sessionStatus(1, "run shoes", RankVerdict::behind(2), std::string(country)));
        statuses.push_back(sessionStatus(2, "boots", RankVerdict::lowShare(), "US"));
        session().rank()->setResult(checkResult(statuses));
        settle();
    }

    // Looks the action up by object name. Null means the menu has no such item, which the tests
    // keep apart from an item that is there but disabled.
    QAction* action(QMenu& menu, const char* name) { return menu.findChild<QAction*>(QString::fromUtf8(name)); }
    NoteKey keywordKey(std::int64_t id) const { return NoteKey{7, key.adamId, NoteKind::keyword, id}; }

    // The folder and the clock come from the base class, so they exist before this initialiser
    // runs and outlive the model. The load is over before the constructor body starts.
    LoadedNotes notes{folder / "notes" / "notes.json", clock.clock()};
};

// Each menu is built after the note it should reflect has been set or removed, so the item texts
// are checked on a fresh menu.
TEST_F(NoteRowsTest, RowMenuNoteItemsActOnOneKeywordOnly) {
    // One keyword in two countries counts as one keyword.
    KeywordRowMenu one(session().keywordScreen(), session().keywordRows()->rows(), {"1|US", "1|DE"}, mask, nullptr,
                       notes.get());
    ASSERT_NE(action(one, "editNote"), nullptr);
    EXPECT_EQ(action(one, "editNote")->text(), QString::fromUtf8("Add Note\u2026"));
    EXPECT_TRUE(action(one, "editNote")->isEnabled());
    EXPECT_EQ(action(one, "removeNote"), nullptr);
    // The item opens nothing itself. It leaves a request in the notes model, holding the key and
    // the name to show, and the detail screen presents the sheet from that.
    action(one, "editNote")->trigger();
    ASSERT_TRUE(notes->editing());
    EXPECT_EQ(*notes->editing(), (NoteEdit{keywordKey(1), "run shoes"}));
    notes->setEditing(std::nullopt);

    notes->set("watch this", keywordKey(1));
    KeywordRowMenu withNote(session().keywordScreen(), session().keywordRows()->rows(), {"1|US"}, mask, nullptr,
                            notes.get());
    EXPECT_EQ(action(withNote, "editNote")->text(), QString::fromUtf8("Edit Note\u2026"));
    ASSERT_NE(action(withNote, "removeNote"), nullptr);
    EXPECT_TRUE(action(withNote, "removeNote")->isEnabled());
    // Removing needs no sheet: the note is gone as soon as the action has been triggered.
    action(withNote, "removeNote")->trigger();
    EXPECT_EQ(notes->note(keywordKey(1)), nullptr);

    // Two keywords: the items are there but off.
    notes->set("watch this", keywordKey(1));
    // Keyword 1 has its note back, so the remove item is off because two keywords are selected and
    // not for want of a note.
    KeywordRowMenu two(session().keywordScreen(), session().keywordRows()->rows(), {"1|US", "2|US"}, mask, nullptr,
                       notes.get());
    ASSERT_NE(action(two, "editNote"), nullptr);
    EXPECT_FALSE(action(two, "editNote")->isEnabled());
    ASSERT_NE(action(two, "removeNote"), nullptr);
    EXPECT_FALSE(action(two, "removeNote")->isEnabled());
}

// The row keeps the note text as it was typed; making it fit for a tooltip is left to `data()`.
TEST_F(NoteRowsTest, CalmTableMarksRowsWithNotesOncePerRebuild) {
    notes->set("check <b>bid</b>", keywordKey(1));
    KeywordTableModel model(session().keywordScreen(), &mask, nullptr, notes.get());
    ASSERT_EQ(model.rowCount(), 3);
    for (const auto& row : model.rows()) {
        SCOPED_TRACE(row->rowId);
        // True for "1|US" and "1|DE", false for "2|US": the mark goes by keyword and not by
        // country.
        EXPECT_EQ(row->hasNote, row->status->keywordId == 1);
        if (row->hasNote) {
            EXPECT_EQ(row->noteHelp, "check <b>bid</b>");
        }
    }
    // The note shows in the keyword's tooltip, never read as markup.
    const QString tip = model.data(model.index(model.rowOf("1|US"), 0), Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.startsWith("run shoes")) << tip.toStdString();
    // Qt decides from the text whether a tooltip is rich. If this tip counts as rich, the note's
    // tags must be escaped or they would turn into bold type; if it counts as plain, escapes would
    // show as they are, so the raw text is expected.
    if (Qt::mightBeRichText(tip)) {
        EXPECT_TRUE(tip.contains("check &lt;b&gt;bid&lt;/b&gt;")) << tip.toStdString();
    } else {
        EXPECT_TRUE(tip.contains("check <b>bid</b>")) << tip.toStdString();
    }

    // Hiding names covers the note text too: the row still tells that there is a note, but not
    // what it says.
    mask.setEnabled(true);
    model.rebuild();
    EXPECT_EQ(model.rows()[static_cast<std::size_t>(model.rowOf("1|US"))]->noteHelp, "Note (hidden)");
    mask.setEnabled(false);

    // A note of another app's keyword with the same id is not this row's.
    notes->remove(keywordKey(1));
    // Only the app id differs from the key of keyword 1, so a lookup by keyword id alone would
    // wrongly mark two rows here.
    notes->set("other app", NoteKey{7, "999", NoteKind::keyword, 1});
    model.rebuild();
    for (const auto& row : model.rows()) EXPECT_FALSE(row->hasNote);
}

TEST_F(NoteRowsTest, BoldCardsShowTheNoteIconWithItsTextAndFollowTheFile) {
    BoldBoardModel model(session().keywordScreen(), &mask, nullptr, notes.get());
    BoldCardDelegate delegate(model);
    const QRect item(0, 0, 1100, BoldCardDelegate::cardItemHeight);
    // Looks the card up anew on each call, so no card pointer taken before a `rebuild()` is used
    // after it.
    const auto cardOf = [&](const char* rowId) { return model.cardAt(model.rowOf(rowId)); };
    ASSERT_NE(cardOf("1|US"), nullptr);
    // An empty rectangle is how the layout says that a card has no note icon.
    EXPECT_TRUE(delegate.partsOf(item, *cardOf("1|US")).note.isEmpty()) << "no note yet";

    // A new note reaches the cards at the next rebuild, as the table's rows do.
    notes->set("check <b>bid</b>", keywordKey(1));
    model.rebuild();
    for (const char* rowId : {"1|US", "1|DE"}) {
        const BoldCardDisplay& card = *cardOf(rowId);
        const auto parts = delegate.partsOf(item, card);
        ASSERT_FALSE(parts.note.isEmpty()) << rowId;
        EXPECT_GE(parts.note.left(), parts.keyword.right()) << "the icon follows the keyword";
        // Feeds the icon's rectangle back into the hit test, so drawing and pointing must agree on
        // where the icon is.
        EXPECT_EQ(delegate.partAt(item, card, parts.note.center()), BoldCardDelegate::Part::note);
        const QString help = BoldCardDelegate::help(BoldCardDelegate::Part::note, card);
        // Accepts the escaped text, or the raw text if Qt would show the help as plain.
        EXPECT_TRUE(help.contains("check &lt;b&gt;bid&lt;/b&gt;") ||
                    (!Qt::mightBeRichText(help) && help == "check <b>bid</b>"))
            << help.toStdString();
    }
    EXPECT_TRUE(delegate.partsOf(item, *cardOf("2|US")).note.isEmpty()) << "another keyword has no note";

    mask.setEnabled(true);
    model.rebuild();
    EXPECT_EQ(BoldCardDelegate::help(BoldCardDelegate::Part::note, *cardOf("1|US")), "Note (hidden)");
}

TEST_F(NoteRowsTest, DetailScreenPresentsTheNoteSheetWhileEditingHoldsARow) {
    QWidget host;
    host.show();
    auto* sheets = new AppDetailSheets(
        &session(), &mask, &host, [] { return AppLook::calm; }, notes.get());
    EXPECT_EQ(sheets->noteSheet(), nullptr);

    notes->setEditing(NoteEdit{keywordKey(1), "run shoes"});
    // The sheet is there as soon as `setEditing` returns, with no wait. The cast gives null for a
    // missing sheet and for a dialog of another type alike, so one check covers both.
    auto* first = qobject_cast<NoteSheet*>(sheets->noteSheet());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->edit().key, keywordKey(1));

    // Another row replaces the sheet.
    notes->setEditing(NoteEdit{keywordKey(2), "boots"});
    // `first` is not used from here on, since its sheet has been replaced.
    auto* second = qobject_cast<NoteSheet*>(sheets->noteSheet());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->edit().key, keywordKey(2));

    // Closing the sheet clears `editing`, so the same row opens a fresh one.
    second->reject();
    // The request ends at once, but the sheet pointer may clear a little later, so that one is
    // waited for.
    EXPECT_FALSE(notes->editing());
    EXPECT_TRUE(waitFor([&] { return sheets->noteSheet() == nullptr; }));
    // The model signals an edit only when it differs from the current one. Had the closed sheet
    // left its request behind, this equal one would change nothing and no sheet would open.
    notes->setEditing(NoteEdit{keywordKey(2), "boots"});
    EXPECT_NE(sheets->noteSheet(), nullptr);
    // The other direction: ending the request in the model closes the sheet.
    notes->setEditing(std::nullopt);
    EXPECT_TRUE(waitFor([&] { return sheets->noteSheet() == nullptr; }));
}

TEST_F(NoteRowsTest, AScreenThatGoesWithAnOpenNoteSheetEndsTheRequest) {
    QWidget host;
    host.show();
    auto* sheets = new AppDetailSheets(
        &session(), &mask, &host, [] { return AppLook::calm; }, notes.get());
    notes->setEditing(NoteEdit{keywordKey(1), "run shoes"});
    ASSERT_NE(sheets->noteSheet(), nullptr);

    // The app's screen goes (another app was chosen) while its note sheet is open.
    delete sheets;
    // The request lives in the notes model, which outlasts the screen. If it stayed set, the next
    // screen would find it and could open a sheet for a row of the app just left.
    EXPECT_FALSE(notes->editing());

    // The next app's screen starts without the previous app's note sheet.
    auto* next = new AppDetailSheets(
        &session(), &mask, &host, [] { return AppLook::calm; }, notes.get());
    EXPECT_EQ(next->noteSheet(), nullptr);
    delete next;
}

}  // namespace
}  // namespace zentor::test
