#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "Zentor/campaigns/filters/DateRangeButton.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/foundation/DateFieldFormat.h"
#include "Zentor/foundation/TypedDateEdit.h"
#include "Zentor/look/Symbols.h"
#include "ZentorCore/drill/DateRangeMenu.h"
#include "app/campaigns/model/CampaignsFixture.h"
#include "app/helpers/AppFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

TimePoint day(const char* text) { return *Days::parse(text); }

TEST(DateRangeMenuTest, TwelvePresetsInOrderWithTheActiveOneChecked) {
    const std::vector<std::string> titles{"Today",
                                          "Yesterday",
                                          "Last 7 days",
                                          "Last 14 days",
                                          "Last 30 days",
                                          "Last 90 days",
                                          "Last full week (Mon-Sun)",
                                          "Last 4 full weeks",
                                          "Last 12 full weeks",
                                          "This month",
                                          "Last month",
                                          "Last 3 months"};
    const auto items = DateRangeMenu::presets(ReportRangeSpec{ReportPreset::last14, {}, {}});
    ASSERT_EQ(items.size(), titles.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].title, titles[i]);
        EXPECT_EQ(items[i].checked, items[i].preset == ReportPreset::last14) << titles[i];
    }
    EXPECT_FALSE(DateRangeMenu::customChecked(ReportRangeSpec{ReportPreset::last14, {}, {}}));

    const ReportRangeSpec custom = ReportRangeSpec::custom(day("2026-03-01"), day("2026-03-05"), day("2026-03-10"));
    EXPECT_TRUE(DateRangeMenu::customChecked(custom));
    for (const auto& item : DateRangeMenu::presets(custom)) EXPECT_FALSE(item.checked) << item.title;
    EXPECT_EQ(std::string(DateRangeMenu::customTitle), "Custom range\u2026");
}

TEST(DateRangeMenuTest, LabelAndTooltipNameTheDays) {
    struct Case {
        ReportRangeSpec spec;
        std::string label;
        std::string tooltip;
    };
    const TimePoint today = day("2026-03-10");
    const std::vector<Case> cases{
        {ReportRangeSpec{ReportPreset::last7, {}, {}}, "Last 7 days", "Last 7 days: 2026-03-03 to 2026-03-09"},
        {ReportRangeSpec{ReportPreset::today, {}, {}}, "Today", "Today: 2026-03-10 to 2026-03-10"},
        {ReportRangeSpec::custom(day("2026-02-01"), day("2026-02-10"), today), "2026-02-01 to 2026-02-10",
         "2026-02-01 to 2026-02-10: 2026-02-01 to 2026-02-10"},
        {ReportRangeSpec::custom(day("2026-02-04"), day("2026-02-04"), today), "2026-02-04",
         "2026-02-04: 2026-02-04 to 2026-02-04"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateRangeMenu::label(c.spec, today), c.label);
        EXPECT_EQ(DateRangeMenu::tooltip(c.spec, today), c.tooltip);
    }
    EXPECT_EQ(DateRangeMenu::limitNote(), "Up to 365 days; the end cannot be after today.");
    EXPECT_EQ(DateRangeMenu::refusedDate("2/", "M/d/yyyy", "From", "3/3/2026"),
              "\u201c2/\u201d is not a date (M/d/yyyy); From stays 3/3/2026.");
    EXPECT_EQ(DateRangeMenu::refusedLaterDate("3/11/2026", "To", "3/9/2026"),
              "\u201c3/11/2026\u201d is after today; To stays 3/9/2026.");
}

TEST(DateFieldFormatTest, TheYearIsWrittenInFourDigits) {
    struct Case {
        QString format, wanted;
    };
    for (const Case& c : {Case{"M/d/yy", "M/d/yyyy"}, Case{"dd.MM.yy", "dd.MM.yyyy"}, Case{"yyyy/MM/dd", "yyyy/MM/dd"},
                          Case{"d.M.y", "d.M.yyyy"}, Case{"d 'yy' MMM yy", "d 'yy' MMM yyyy"}})
        EXPECT_EQ(fourDigitYearFormat(c.format), c.wanted) << c.format.toStdString();

    for (const char* name : {"en_US", "de_DE", "en_GB", "ja_JP", "fr_FR"}) {
        const QString format = fourDigitYearFormat(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(format.count(QLatin1Char('y')), 4) << name << ": " << format.toStdString();
        EXPECT_TRUE(format.contains(QStringLiteral("yyyy"))) << name;
        // A date written that way reads back as the same date.
        const QDate day(2026, 3, 9);
        EXPECT_EQ(
            QLocale(QString::fromLatin1(name)).toDate(QLocale(QString::fromLatin1(name)).toString(day, format), format),
            day)
            << name;
    }
}

// Today is 10 March 2026 in UTC; the default range is the last 7 days, 3 to 9 March.
class DateRangeButtonTest : public CampaignsFixture {
protected:
    DateRangeButtonTest() {
        // Dates typed in the user's format: this test's user writes them the American way.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        model_ = makeModel([this](CampaignsDependencies& deps) { deps.defaults = counting; });
        button = std::make_unique<DateRangeButton>(*model().range());
    }

    QAction* presetAction(ReportPreset preset) const {
        for (QAction* action : button->presetActions())
            if (action->text().toStdString() == title(preset)) return action;
        return nullptr;
    }

    static bool checked(QAction* action) { return action->property(Symbols::property).toString() == "checkmark"; }

    // Opens "Custom range…", sets the pickers and presses the key or button that applies.
    void applyCustom(const QDate& from, const QDate& to) {
        button->customAction()->trigger();
        ASSERT_TRUE(button->customPopover() && button->customPopover()->isVisible());
        button->fromEdit()->setDate(from);
        button->toEdit()->setDate(to);
        button->applyButton()->click();
    }

    ~DateRangeButtonTest() override { QLocale::setDefault(QLocale::system()); }

    std::shared_ptr<CountingDefaults> counting = std::make_shared<CountingDefaults>();
    std::unique_ptr<DateRangeButton> button;
};

TEST_F(DateRangeButtonTest, ShowsTheActivePresetWithItsDays) {
    EXPECT_EQ(button->text(), "Last 7 days");
    EXPECT_EQ(button->toolTip(), "Last 7 days: 2026-03-03 to 2026-03-09");
    EXPECT_EQ(button->property(Symbols::property).toString(), "calendar");
    ASSERT_EQ(button->presetActions().size(), 12u);
    for (QAction* action : button->presetActions())
        EXPECT_EQ(checked(action), action == presetAction(ReportPreset::last7)) << action->text().toStdString();
    EXPECT_FALSE(checked(button->customAction()));

    presetAction(ReportPreset::thisMonth)->trigger();
    EXPECT_EQ(model().range()->rangeSpec(), (ReportRangeSpec{ReportPreset::thisMonth, {}, {}}));
    EXPECT_EQ(button->text(), "This month");
    EXPECT_EQ(button->toolTip(), "This month: 2026-03-01 to 2026-03-10");
    EXPECT_TRUE(checked(presetAction(ReportPreset::thisMonth)));
    EXPECT_FALSE(checked(presetAction(ReportPreset::last7)));
}

TEST_F(DateRangeButtonTest, ChoosingTheActivePresetSavesNothing) {
    presetAction(ReportPreset::last7)->trigger();
    EXPECT_EQ(counting->writes(CampaignsRange::rangeSpecKey), 0);
    presetAction(ReportPreset::last30)->trigger();
    EXPECT_EQ(counting->writes(CampaignsRange::rangeSpecKey), 1);
}

TEST_F(DateRangeButtonTest, CustomRangeOpensWithTheShownDaysUpToToday) {
    presetAction(ReportPreset::lastMonth)->trigger();
    button->customAction()->trigger();
    QDialog* popover = button->customPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_TRUE(popover->windowFlags().testFlag(Qt::Popup));
    EXPECT_GE(popover->pos().y(), button->mapToGlobal(QPoint(0, button->height())).y());
    EXPECT_EQ(button->fromEdit()->date(), QDate(2026, 2, 1));
    EXPECT_EQ(button->toEdit()->date(), QDate(2026, 2, 28));
    EXPECT_EQ(button->fromEdit()->maximumDate(), QDate(2026, 3, 10));
    EXPECT_EQ(button->toEdit()->maximumDate(), QDate(2026, 3, 10));
    EXPECT_TRUE(button->applyButton()->isDefault());

    button->cancelButton()->click();
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(model().range()->rangeSpec(), (ReportRangeSpec{ReportPreset::lastMonth, {}, {}}));
}

TEST_F(DateRangeButtonTest, ApplyClampsTheDaysItStores) {
    struct Case {
        const char* name;
        QDate from, to;
        std::string start, end, label;
    };
    const std::vector<Case> cases{
        {"start after end gives the end day", QDate(2026, 2, 20), QDate(2026, 2, 10), "2026-02-10", "2026-02-10",
         "2026-02-10"},
        {"400 days give 365 ending on the end", QDate(2025, 1, 1), QDate(2026, 2, 4), "2025-02-05", "2026-02-04",
         "2025-02-05 to 2026-02-04"},
        {"a plain range", QDate(2026, 1, 5), QDate(2026, 1, 11), "2026-01-05", "2026-01-11",
         "2026-01-05 to 2026-01-11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        applyCustom(c.from, c.to);
        EXPECT_FALSE(button->customPopover()->isVisible());
        EXPECT_EQ(model().range()->rangeSpec(), (ReportRangeSpec{ReportPreset::custom, c.start, c.end}));
        EXPECT_EQ(button->text().toStdString(), c.label);
        EXPECT_TRUE(checked(button->customAction()));
    }
}

// Leaves `text` in the field as typing left it, before the field has judged it.
void typeInto(QDateEdit* edit, const QString& text) {
    edit->setFocus();
    edit->findChild<QLineEdit*>()->setText(text);
}

TEST_F(DateRangeButtonTest, TheFieldsTakeFourDigitYears) {
    button->customAction()->trigger();
    for (QDateEdit* edit : {button->fromEdit(), button->toEdit()}) {
        EXPECT_EQ(edit->displayFormat(), QStringLiteral("M/d/yyyy"));
        EXPECT_EQ(edit->text(), edit == button->fromEdit() ? QStringLiteral("3/3/2026") : QStringLiteral("3/9/2026"));
    }
    // A year typed in full is read as typed.
    typeInto(button->fromEdit(), QStringLiteral("2/14/2026"));
    EXPECT_TRUE(button->fromEdit()->hasAcceptableInput());
}

TEST_F(DateRangeButtonTest, ReturnAnswersApply) {
    button->customAction()->trigger();
    button->fromEdit()->setDate(QDate(2026, 3, 2));
    button->toEdit()->setDate(QDate(2026, 3, 4));
    QTest::keyClick(button->toEdit(), Qt::Key_Return);
    EXPECT_EQ(model().range()->rangeSpec(), (ReportRangeSpec{ReportPreset::custom, "2026-03-02", "2026-03-04"}));
    EXPECT_FALSE(button->customPopover()->isVisible());
}

// A typed text that names no day the field allows is said under the pickers, stays for the
// user to correct, and nothing is applied: neither by Return nor by "Apply".
TEST_F(DateRangeButtonTest, ARefusedTypedDateIsNamedAndAppliesNothing) {
    struct Case {
        const char* name;
        QString typed;
        bool refused;
        QString why;  // what the note says of the typed text
    };
    const Case cases[] = {
        {"a day past the end of February", QStringLiteral("2/30/2026"), true, QStringLiteral("is not a date")},
        {"a day past the end of April", QStringLiteral("4/31/2025"), true, QStringLiteral("is not a date")},
        {"after today", QStringLiteral("3/11/2026"), true, QStringLiteral("is after today")},
        {"years after today", QStringLiteral("1/1/2030"), true, QStringLiteral("is after today")},
        {"a good date", QStringLiteral("2/14/2026"), false, {}},
    };
    // A month or day no calendar has never gets into the field: its keys are refused as typed.
    button->customAction()->trigger();
    typeInto(button->fromEdit(), QStringLiteral("13/40/2026"));
    EXPECT_EQ(button->fromEdit()->typedText(), QStringLiteral("3/3/2026"));
    button->cancelButton()->click();

    for (bool byReturn : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byReturn ? " (Return)" : " (Apply)"));
            model().range()->setRangeSpec(ReportRangeSpec::defaultSpec());
            button->customAction()->trigger();
            TypedDateEdit* edit = button->fromEdit();
            typeInto(edit, c.typed);
            ASSERT_EQ(edit->typedText(), c.typed) << "the field keeps the text as typed";
            if (byReturn)
                QTest::keyClick(edit, Qt::Key_Return);
            else
                button->applyButton()->click();
            if (!c.refused) {
                EXPECT_FALSE(button->customPopover()->isVisible());
                EXPECT_EQ(model().range()->rangeSpec(),
                          (ReportRangeSpec{ReportPreset::custom, "2026-02-14", "2026-03-09"}));
                continue;
            }
            EXPECT_TRUE(button->customPopover()->isVisible());
            EXPECT_TRUE(button->refusedNote()->isVisible());
            EXPECT_TRUE(button->refusedNote()->text().contains(c.typed + QStringLiteral("\u201d ") + c.why))
                << button->refusedNote()->text().toStdString();
            EXPECT_TRUE(button->refusedNote()->text().contains(QStringLiteral("From stays 3/3/2026")))
                << button->refusedNote()->text().toStdString();
            EXPECT_EQ(model().range()->rangeSpec(), ReportRangeSpec::defaultSpec()) << "nothing applied";
            EXPECT_EQ(edit->typedText(), c.typed) << "the text stays for the user to correct";
            button->cancelButton()->click();
        }
    }
}

// Tabbing from a refused date onto "Apply" puts the field's last date back: a press on "Apply"
// right then applies nothing. Back in the field, whether "Apply" was pressed or not, the
// corrected date applies with Return.
TEST_F(DateRangeButtonTest, LeavingARefusedDateForApplyAppliesNothingUntilTheFieldIsCorrected) {
    for (const bool pressApply : {true, false}) {
        SCOPED_TRACE(pressApply ? "Apply pressed after leaving" : "back without pressing Apply");
        model().range()->setRangeSpec(ReportRangeSpec::defaultSpec());
        button->customAction()->trigger();
        QDialog* popover = button->customPopover();
        ASSERT_TRUE(QTest::qWaitForWindowActive(popover));
        TypedDateEdit* edit = button->fromEdit();
        // 31 January with "2" typed over the month: a day February does not have.
        edit->setDate(QDate(2026, 1, 31));
        // Tabbing into the field selects its first section, the month.
        edit->setFocus(Qt::TabFocusReason);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &in);
        QTest::keyClick(edit, Qt::Key_2);
        ASSERT_EQ(edit->typedText(), QStringLiteral("2/31/2026"));

        button->applyButton()->setFocus(Qt::TabFocusReason);
        if (pressApply) {
            QTest::keyClick(button->applyButton(), Qt::Key_Space);
            EXPECT_TRUE(popover->isVisible());
            EXPECT_TRUE(button->refusedNote()->isVisible());
            EXPECT_EQ(model().range()->rangeSpec(), ReportRangeSpec::defaultSpec())
                << "the date put back is not taken unseen";
        }

        edit->setFocus(Qt::BacktabFocusReason);
        edit->setDate(QDate(2026, 2, 14));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_FALSE(popover->isVisible());
        EXPECT_EQ(model().range()->rangeSpec(), (ReportRangeSpec{ReportPreset::custom, "2026-02-14", "2026-03-09"}));
        if (popover->isVisible()) button->cancelButton()->click();
    }
}

// Qt's field moves a day that the month does not have to the month's last day as it is typed
// (31 January, then "2" typed over the month, reads "2/28/2026"). The typed day is refused
// instead of replaced by another.
TEST_F(DateRangeButtonTest, TypingAMonthWithoutTheDayIsRefusedNotMovedToAnotherDay) {
    for (bool byReturn : {true, false}) {
        SCOPED_TRACE(byReturn ? "Return" : "Apply");
        model().range()->setRangeSpec(ReportRangeSpec::defaultSpec());
        button->customAction()->trigger();
        TypedDateEdit* edit = button->fromEdit();
        edit->setDate(QDate(2026, 1, 31));
        // Tabbing into the field selects its first section, the month; the user types over it.
        edit->setFocus(Qt::TabFocusReason);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &in);
        ASSERT_EQ(edit->findChild<QLineEdit*>()->selectedText(), QStringLiteral("1"));
        QTest::keyClick(edit, Qt::Key_2);
        EXPECT_EQ(edit->typedText(), QStringLiteral("2/31/2026"));
        EXPECT_FALSE(edit->typedDate().isValid());
        if (byReturn)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            button->applyButton()->click();
        EXPECT_TRUE(button->customPopover()->isVisible());
        EXPECT_TRUE(button->refusedNote()->isVisible());
        EXPECT_TRUE(button->refusedNote()->text().contains(QStringLiteral("2/31/2026")))
            << button->refusedNote()->text().toStdString();
        EXPECT_EQ(model().range()->rangeSpec(), ReportRangeSpec::defaultSpec()) << "nothing applied, not 2026-02-28";
        button->cancelButton()->click();
    }

    // A day every month has is taken as typed.
    button->customAction()->trigger();
    TypedDateEdit* edit = button->fromEdit();
    edit->setDate(QDate(2026, 1, 14));
    edit->setFocus(Qt::TabFocusReason);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &in);
    QTest::keyClick(edit, Qt::Key_2);
    EXPECT_EQ(edit->typedText(), QStringLiteral("2/14/2026"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(button->refusedNote()->isVisible());
    EXPECT_EQ(model().range()->rangeSpec(), (ReportRangeSpec{ReportPreset::custom, "2026-02-14", "2026-03-09"}));
}

// Ctrl+A, then a whole date typed over the text: the field takes the date as typed, its month
// included. A separator typed after a section that Qt completed (and left) by itself does not
// skip the next section.
TEST_F(DateRangeButtonTest, AWholeDateTypedOverTheSelectedTextIsTakenAsTyped) {
    struct Case {
        const char* typed;
        std::string start;
    };
    const Case cases[] = {
        {"2/14/2026", "2026-02-14"}, {"1/5/2026", "2026-01-05"}, {"02/04/2026", "2026-02-04"},
        {"2142026", "2026-02-14"},   {"3/1/2026", "2026-03-01"}, {"11/30/2025", "2025-11-30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        model().range()->setRangeSpec(ReportRangeSpec::defaultSpec());
        button->customAction()->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowActive(button->customPopover()));
        TypedDateEdit* edit = button->fromEdit();
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(edit->findChild<QLineEdit*>()->selectedText(), edit->typedText()) << "the whole text is selected";
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->typedDate(), QDate::fromString(QString::fromStdString(c.start), Qt::ISODate))
            << edit->typedText().toStdString();
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_FALSE(button->customPopover()->isVisible());
        EXPECT_EQ(model().range()->rangeSpec(), (ReportRangeSpec{ReportPreset::custom, c.start, "2026-03-09"}));
        if (button->customPopover()->isVisible()) button->cancelButton()->click();
    }
}

}  // namespace
}  // namespace zentor::test
