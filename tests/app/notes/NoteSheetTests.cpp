/*
 * Drives a shown note sheet with keys and clicks and checks what reaches the notes model. A test
 * stores a note first if it needs one, then calls `sheet()` for an active dialog on that row, acts
 * on it, and reads the labels, the dialog result and the stored note. The sheet shares the model
 * and the name mask with the test, so switching the mask changes a sheet that is already open.
 */
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/support/NoteSheet.h"
#include "Zentor/support/model/NotesModel.h"
#include "tests/app/helpers/QtWait.h"
#include "tests/app/notes/LoadedNotes.h"
#include "tests/helpers/TempDir.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

// The member order matters: `notes` is built from `folder` and `clock` and goes before them.
// Sheets are locals of the tests, so they are gone before the model and the mask they point to.
class NoteSheetTest : public ::testing::Test {
protected:
    // No test moves the clock, so a saved time can be compared for equality with `clock.now()`.
    NoteSheetTest()
        : clock(TimePoint(std::chrono::seconds(1740821400))),
          mask(std::make_shared<InMemoryDefaults>(), LaunchOptions{}) {}

    // The default key repeats the value of the `key` member, because a default argument cannot
    // name a non-static member. Change both together, or the tests will look up another note than
    // the sheet edits.
    std::unique_ptr<NoteSheet> sheet(NoteKey key = {7, "345", NoteKind::keyword, 17},
                                     std::string name = "running shoes") {
        auto made = std::make_unique<NoteSheet>(NoteEdit{key, std::move(name)}, notes.get(), &mask, AppLook::calm);
        made->show();
        // Shortcuts reach the active window only.
        made->activateWindow();
        // Activation is up to the window system and takes effect later, so it is waited for.
        // `EXPECT_TRUE` is used because the fatal checks cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == made.get(); }));
        return made;
    }

    TempDir folder;
    ManualClock clock;
    NameMask mask;
    LoadedNotes notes{folder / "notes.json", clock.clock()};
    const NoteKey key{7, "345", NoteKind::keyword, 17};
};

TEST_F(NoteSheetTest, RowWithoutNoteOffersToAddOne) {
    auto s = sheet();
    EXPECT_EQ(s->titleLabel()->text(), "Add Note");
    EXPECT_EQ(s->nameLabel()->text(), "running shoes");
    EXPECT_TRUE(s->editor()->toPlainText().isEmpty());
    EXPECT_TRUE(s->editor()->isVisible());
    EXPECT_FALSE(s->hiddenLabel()->isVisible());
    EXPECT_EQ(s->footerLabel()->text(), "The date is saved with the note. Notes stay on this computer.");
    // Without a note the button is absent, not just disabled, so callers must check for null.
    EXPECT_EQ(s->removeButton(), nullptr);
    EXPECT_TRUE(s->saveButton()->isEnabled());
    EXPECT_EQ(s->windowModality(), Qt::WindowModal);
}

TEST_F(NoteSheetTest, TabLeavesTheEditorAndSaveTellsItsShortcut) {
    auto s = sheet();
    s->editor()->setFocus();
    QTest::keyClicks(s->editor(), "note");
    // A plain text editor takes Tab as a character by default. Here it has to move the focus, and
    // the text must stay "note" without a tab at its end.
    QTest::keyClick(s->editor(), Qt::Key_Tab);
    EXPECT_EQ(s->editor()->toPlainText(), "note");
    EXPECT_FALSE(s->editor()->hasFocus());
    EXPECT_TRUE(s->saveButton()->toolTip().contains("Ctrl+Return")) << s->saveButton()->toolTip().toStdString();
}

TEST_F(NoteSheetTest, CtrlReturnSavesTheTrimmedTextAndCloses) {
    auto s = sheet();
    // Two leading spaces here and one trailing space below are trimmed on saving, while the line
    // break between the lines stays.
    QTest::keyClicks(s->editor(), "  first line");
    QTest::keyClick(s->editor(), Qt::Key_Return);  // a line break, not a save
    QTest::keyClicks(s->editor(), "second line ");
    EXPECT_TRUE(s->isVisible());
    // Typing alone stores nothing; the text goes to the model on saving.
    EXPECT_EQ(notes->note(key), nullptr);

    // A shortcut clicks its button the way a mouse does, after a short press.
    QTest::keyClick(s->editor(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !s->isVisible(); }));
    EXPECT_EQ(s->result(), QDialog::Accepted);
    ASSERT_NE(notes->note(key), nullptr);
    EXPECT_EQ(notes->note(key)->text, "first line\nsecond line");
    EXPECT_EQ(notes->note(key)->savedAt, clock.now());
}

TEST_F(NoteSheetTest, RowWithNoteShowsItAndCanRemoveOrClearIt) {
    notes->set("Testing a higher bid", key);
    auto s = sheet();
    EXPECT_EQ(s->titleLabel()->text(), "Edit Note");
    EXPECT_EQ(s->editor()->toPlainText(), "Testing a higher bid");
    // Only the ends of the footer are compared; the date between them is left open.
    EXPECT_TRUE(s->footerLabel()->text().startsWith("Saved "));
    EXPECT_TRUE(s->footerLabel()->text().endsWith(". Notes stay on this computer."));
    ASSERT_NE(s->removeButton(), nullptr);
    s->removeButton()->click();
    EXPECT_EQ(notes->note(key), nullptr);
    // Removing also closes the sheet, with no separate save.
    EXPECT_FALSE(s->isVisible());

    // Clearing the text and saving removes it as well.
    notes->set("again", key);
    auto cleared = sheet();
    cleared->editor()->clear();
    cleared->saveButton()->click();
    EXPECT_EQ(notes->note(key), nullptr);
}

TEST_F(NoteSheetTest, EscapeCancelsAndKeepsTheStoredNote) {
    notes->set("kept", key);
    auto s = sheet();
    // The typed text lives in the editor alone, so dropping the sheet is enough to cancel it.
    QTest::keyClicks(s->editor(), " changed");
    QTest::keyClick(s->editor(), Qt::Key_Escape);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->result(), QDialog::Rejected);
    EXPECT_EQ(notes->note(key)->text, "kept");
}

TEST_F(NoteSheetTest, HideNamesShowsThePlaceholderAndHidesTheText) {
    // One row per kind of name. `masked` asks the mask itself for the expected placeholder, with
    // the same id 17 and name as the sheet, so the test does not depend on its wording.
    struct Case {
        NoteKind kind;
        std::string name;
        std::function<std::string(NameMask&)> masked;
    };
    const std::vector<Case> cases = {
        {NoteKind::campaign, "Spring Sale", [](NameMask& m) { return m.campaign(17, "Spring Sale"); }},
        {NoteKind::adGroup, "Brand <b>Terms</b>", [](NameMask& m) { return m.adGroup(17, "Brand <b>Terms</b>"); }},
        {NoteKind::keyword, "running shoes", [](NameMask& m) { return m.keyword("running shoes"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NoteKey rowKey{7, "345", c.kind, 17};
        notes->set("secret plan", rowKey);
        mask.setEnabled(true);
        auto s = sheet(rowKey, c.name);
        const std::string placeholder = c.masked(mask);
        // Without this check, a mask that gave the name back unchanged would pass the next
        // comparison.
        EXPECT_NE(placeholder, c.name);
        EXPECT_EQ(s->nameLabel()->text().toStdString(), placeholder);
        EXPECT_FALSE(s->editor()->isVisible());
        EXPECT_TRUE(s->hiddenLabel()->isVisible());
        EXPECT_EQ(s->hiddenLabel()->text(), "The note text is hidden while Hide Names is on.");
        EXPECT_FALSE(s->saveButton()->isEnabled());
        // The editor is hidden, so the key goes to the sheet itself.
        QTest::keyClick(s.get(), Qt::Key_Return, Qt::ControlModifier);
        // A shortcut's click comes after a short press, so a wrong save would show only later. The
        // events have to run before the sheet and the note are checked.
        runEventsFor(150);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(notes->note(rowKey)->text, "secret plan");

        // Off again: the actual name, drawn as plain text, and the note.
        mask.setEnabled(false);
        // The same sheet follows the switch without being reopened. Plain text format matters for
        // "Brand <b>Terms</b>", whose tags are part of the name.
        EXPECT_EQ(s->nameLabel()->text().toStdString(), c.name);
        EXPECT_EQ(s->nameLabel()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(s->editor()->isVisible());
        // The note text came through the hidden spell unchanged.
        EXPECT_EQ(s->editor()->toPlainText(), "secret plan");
        EXPECT_TRUE(s->saveButton()->isEnabled());

        // Remove still works while names are hidden.
        mask.setEnabled(true);
        s->removeButton()->click();
        EXPECT_EQ(notes->note(rowKey), nullptr);
        mask.setEnabled(false);
    }
}

}  // namespace
}  // namespace zentor::test
