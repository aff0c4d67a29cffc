/*
 * Checks the small parts of the create form by driving each one as a user or a caller would, then
 * reading its state back. Parts whose drawing depends on the look sit in a LookedColumn, while the
 * pickers, the date and the currency field stand alone. Most tests follow one pattern: a change
 * from code updates the part silently, while a key press or a click also emits its signal.
 * SignalLog counts must therefore stay put after a setter call and grow after input.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "Zentor/creation/CreateCampaignPicker.h"
#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateCurrencyField.h"
#include "Zentor/creation/CreateOptionalDate.h"
#include "Zentor/creation/CreatePasteBox.h"
#include "Zentor/creation/CreateRow.h"
#include "Zentor/creation/CreateStatusPicker.h"
#include "Zentor/creation/CreateTextField.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/LookSheetParts.h"
#include "Zentor/look/PlainColors.h"
#include "ZentorCore/platform/Days.h"
#include "tests/app/creation/CreateLooks.h"
#include "tests/app/helpers/QtWait.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zentor::test {
namespace {

TEST(CreateCardLook, OnlyTheBorderTakesTheTint) {
    for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
        LookedColumn host(look);
        auto* plain = host.add(new CreateCard);
        // The alpha of 153 out of 255 is 0.6, so the tint is see-through. It must reach the border
        // with that alpha unchanged.
        auto* tinted = host.add(new CreateCard([](const LookTheme&, bool) { return QColor(255, 0, 0, 153); }));
        host.show();
        EXPECT_EQ(plain->borderColor(), plain->theme().cardBorder) << lookName(look).toStdString();
        EXPECT_EQ(tinted->borderColor(), QColor(255, 0, 0, 153));
        EXPECT_EQ(tinted->fillColor(), plain->fillColor()) << "the fill never takes the tint";
        // The classic fill is nearly transparent, and its alpha is compared with a tolerance. The
        // other two looks must use the theme's card colour exactly.
        if (look == AppLook::classic) {
            EXPECT_NEAR(plain->fillColor().alphaF(), 0.08, 0.01);
        } else {
            EXPECT_EQ(plain->fillColor(), plain->theme().card);
        }
        // The look's name is part of the grab's name, so the three passes do not write over one
        // another.
        EXPECT_TRUE(host.saveGrab(QStringLiteral("card-") + lookName(look)));
    }
}

TEST(CreateRowLayout, HintOnlyWhenGivenAndLabelColumnStays130) {
    LookedColumn host(AppLook::calm);
    auto* bare = host.add(new CreateRow(QStringLiteral("Name"), new QLabel(QStringLiteral("x"))));
    // The 400 letters without a space form a word that wrapping at spaces cannot break. Even this
    // hint must not push the label column away from 130.
    auto* hinted = host.add(new CreateRow(QStringLiteral("Countries"), new QLabel(QStringLiteral("y")),
                                          QString(400, QLatin1Char('w')) + QStringLiteral(" long hint")));
    host.show();
    EXPECT_EQ(bare->hint(), nullptr);
    // An assertion that stops the test, because the lines below read through this pointer.
    ASSERT_NE(hinted->hint(), nullptr);
    EXPECT_TRUE(hinted->hint()->wordWrap());
    EXPECT_EQ(hinted->label()->width(), 130);
    EXPECT_EQ(bare->label()->width(), 130);
    EXPECT_EQ(hinted->label()->alignment() & Qt::AlignRight, Qt::AlignRight);
}

TEST(CreateTextFieldLook, ClassicOutlineOnlyWhileInvalidAndTextFollowsTheLook) {
    LookedColumn classic(AppLook::classic);
    auto* field = classic.add(new CreateTextField(QStringLiteral("Brand"), 240));
    classic.show();
    EXPECT_EQ(field->lineEdit()->placeholderText(), "Brand");
    EXPECT_EQ(field->lineEdit()->width(), 240);
    EXPECT_FALSE(field->showsClassicOutline());
    field->setInvalid(true);
    EXPECT_TRUE(field->showsClassicOutline());
    // In the classic look the invalid mark is a style sheet on the line edit. Making the field
    // valid again must remove the whole sheet, not just change its colour.
    EXPECT_TRUE(field->lineEdit()->styleSheet().contains(PlainColors::red().name()));
    field->setInvalid(false);
    EXPECT_TRUE(field->lineEdit()->styleSheet().isEmpty());

    SignalLog edits(field, &CreateTextField::textEdited);
    // One key event is sent per character, so "abc" gives three edits. The setText call below must
    // leave the count at three.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("abc"));
    EXPECT_EQ(edits.count(), 3);
    field->setText(QStringLiteral("set"));
    EXPECT_EQ(edits.count(), 3) << "setting the text tells nobody";
    // The look changes while the field holds text. The line edit is fetched anew after this call,
    // since the part may now show its text through another widget.
    field->setLook(AppLook::calm);
    EXPECT_EQ(field->lineEdit()->text(), "set") << "the look's field holds the same text";
    EXPECT_NE(qobject_cast<LookTextField*>(field->lineEdit()->parentWidget()), nullptr);
    field->setInvalid(true);
    EXPECT_FALSE(field->showsClassicOutline()) << "the look's field marks it";
    // The cast relies on the parent check made above: in the calm look the line edit sits directly
    // inside a LookTextField, which draws the outline in the theme's bad colour.
    EXPECT_EQ(static_cast<LookTextField*>(field->lineEdit()->parentWidget())->outlineColor(), field->theme().bad.fill);
}

TEST(CreatePasteBoxLook, KeepsReturnForNewLinesAndTakesTheHeightOffered) {
    LookedColumn host(AppLook::calm);
    auto* box = host.add(new CreatePasteBox(120));
    host.show();
    // The number given to the constructor is a lower bound here, as the column may hand the box
    // more height.
    EXPECT_GE(box->height(), 120);
    SignalLog edits(box, &CreatePasteBox::textEdited);
    box->editor()->setFocus();
    QTest::keyClicks(box->editor(), QStringLiteral("a"));
    // Return has to end up in the text as a line break. It counts as an edit like the letters, so
    // a, Return and b give three.
    QTest::keyClick(box->editor(), Qt::Key_Return);
    QTest::keyClicks(box->editor(), QStringLiteral("b"));
    EXPECT_EQ(box->text(), "a\nb");
    EXPECT_EQ(edits.count(), 3);
    box->setText(QStringLiteral("pasted"));
    EXPECT_EQ(edits.count(), 3);
}

TEST(CreateStatusPickerChoice, PausedThenEnabled) {
    CreateStatusPicker picker;
    EXPECT_EQ(picker.status(), CreationStatus::paused);
    // The segments are looked up by status rather than by position, so their order on screen is
    // not tested here.
    EXPECT_TRUE(picker.segment(CreationStatus::paused)->isChecked());
    EXPECT_EQ(picker.segment(CreationStatus::enabled)->text(), "Enabled");
    SignalLog chosen(&picker, &CreateStatusPicker::statusChosen);
    // A real click changes the status, emits once and unchecks the other segment, so exactly one
    // stays checked.
    picker.segment(CreationStatus::enabled)->click();
    EXPECT_EQ(picker.status(), CreationStatus::enabled);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_FALSE(picker.segment(CreationStatus::paused)->isChecked());
}

TEST(CreateOptionalDateChoice, TickStoresNowUntickClears) {
    // The date part reads the time through this clock, so the test decides what "now" is and can
    // compare exact moments.
    ManualClock clock(*Days::parse("2026-05-04") + std::chrono::hours(15));
    CreateOptionalDate date(QStringLiteral("Start"), clock.clock());
    date.show();
    EXPECT_FALSE(date.checkBox()->isChecked());
    // The picker is hidden until the box is ticked. The part was shown first, because a child of a
    // hidden widget never counts as visible.
    EXPECT_FALSE(date.picker()->isVisible());
    date.checkBox()->click();
    EXPECT_EQ(date.date(), clock.now());
    EXPECT_TRUE(date.picker()->isVisible());
    // The expected day is worked out in local time, like the day a user reads. A fixed date here
    // could fail in a time zone where the moment falls on another day.
    EXPECT_EQ(date.picker()->date(),
              QDateTime::fromSecsSinceEpoch(
                  std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()).count())
                  .date());
    date.checkBox()->click();
    EXPECT_EQ(date.date(), std::nullopt);
    // Thirty hours always reach another moment and day, so a date remembered from the first tick
    // could not pass for the new one.
    clock.advance(std::chrono::hours(30));
    date.checkBox()->click();
    EXPECT_EQ(date.date(), clock.now()) << "a new tick stores the moment of the tick";

    CreateOptionalDate preset(QStringLiteral("End"), clock.clock());
    const TimePoint set = *Days::parse("2026-07-01") + std::chrono::hours(12);
    preset.setDate(set);
    preset.show();
    EXPECT_TRUE(preset.checkBox()->isChecked());
    EXPECT_EQ(preset.picker()->date(), QDate(2026, 7, 1));
    // Moving from 1 July to 3 July adds two days, which is 48 hours when the time of day is kept.
    preset.picker()->setDate(QDate(2026, 7, 3));
    // An empty date would make the dereference below undefined, so the test stops here in that
    // case.
    ASSERT_TRUE(preset.date());
    EXPECT_EQ(*preset.date() - set, std::chrono::hours(48)) << "the day changes, the time of day stays";
}

TEST(CreateCurrencyFieldChoice, KnownCurrencyShowsNoField) {
    CreateCurrencyField field;
    field.show();
    // The text is typed before the currency becomes known, to prove that the known value hides the
    // field without overwriting what it holds.
    field.setTyped(QStringLiteral("eur"));
    field.setKnown(QStringLiteral("USD"));
    EXPECT_TRUE(field.knownLabel()->isVisible());
    EXPECT_EQ(field.knownLabel()->text(), "USD");
    EXPECT_FALSE(field.field()->isVisible());
    EXPECT_EQ(field.typed(), "eur") << "the typed text is left as it was";
    // Clearing the known currency brings the field back. Its placeholder is separate from the
    // typed text.
    field.setKnown(std::nullopt);
    EXPECT_TRUE(field.field()->isVisible());
    EXPECT_EQ(field.field()->lineEdit()->placeholderText(), "USD");
}

TEST(CreateCampaignPickerChoice, EntriesAndSelection) {
    NameMask mask(std::make_shared<InMemoryDefaults>(), LaunchOptions{});
    CreateCampaignPicker picker(&mask);
    // An empty picker still has one entry, a text saying that nothing is loaded, and it is the
    // current one.
    ASSERT_EQ(picker.comboBox()->count(), 1);
    EXPECT_EQ(picker.comboBox()->itemText(0), "No campaigns loaded");
    EXPECT_EQ(picker.comboBox()->currentIndex(), 0);

    CampaignNode brand;
    brand.id = 5;
    // The tags in the name must come out as plain characters in the entry, neither dropped nor
    // escaped.
    brand.name = "<b>Brand</b>";
    brand.isPaused = true;
    CampaignNode generic;
    generic.id = 6;
    generic.name = "Generic";
    SignalLog chosen(&picker, &CreateCampaignPicker::campaignChosen);
    picker.setCampaigns({brand, generic}, 6);
    EXPECT_EQ(picker.comboBox()->itemText(0), "<b>Brand</b> (paused)");
    EXPECT_EQ(picker.comboBox()->currentText(), "Generic");
    // The same two campaigns in the other order: id 6 moves from index 1 to index 0, and the
    // selection has to move with it.
    picker.setCampaigns({generic, brand}, 6);
    EXPECT_EQ(picker.comboBox()->currentIndex(), 0) << "the selection is found again by id";
    picker.setSelection(99);
    EXPECT_EQ(picker.comboBox()->currentIndex(), -1) << "a selection naming no entry shows none";
    EXPECT_EQ(chosen.count(), 0) << "refills tell nobody";
    // Emitting activated stands in for a user's choice, which setting the index from code would
    // not do. After the reordering, index 1 is the campaign with id 5.
    picker.comboBox()->activated(1);
    EXPECT_EQ(picker.selection(), 5);
    EXPECT_EQ(chosen.count(), 1);

    mask.setEnabled(true);
    // The picker is filled again once the mask is on. The expected name comes from the mask
    // itself, and the paused suffix stays readable outside it.
    picker.setCampaigns({brand}, 5);
    EXPECT_EQ(picker.comboBox()->itemText(0).toStdString(), mask.campaign(5, "<b>Brand</b>") + " (paused)");
}

}  // namespace
}  // namespace zentor::test
