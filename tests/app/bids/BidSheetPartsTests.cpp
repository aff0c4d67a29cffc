#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/bids/BidCellPainting.h"
#include "Zentor/bids/BidResultsView.h"
#include "Zentor/bids/BidRowDisplay.h"
#include "Zentor/bids/BidSheetChrome.h"
#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/look/BidNoteLine.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/look/Symbols.h"
#include "app/bids/BidGrab.h"
#include "app/look/LookGrab.h"

#include <gtest/gtest.h>

#include <memory>

namespace zentor {
namespace {

Money usd(const char* amount) { return Money(amount, "USD"); }

TEST(ChangeDirectionTest, ComparesDecimalValues) {
    struct Case {
        const char* oldAmount;
        const char* newAmount;
        BidDirection expected;
    };
    const std::vector<Case> cases{
        {"1.00", "1.10", BidDirection::raised}, {"1.10", "1.00", BidDirection::lowered},
        {"1.5", "1.50", BidDirection::same},    // different texts, same value
        {"abc", "0.50", BidDirection::raised},  // unreadable counts as 0
        {"0.50", "abc", BidDirection::lowered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oldAmount) + " -> " + c.newAmount);
        EXPECT_EQ(changeDirection(usd(c.oldAmount), usd(c.newAmount)), c.expected);
    }
    const LookTheme theme = AppLooks::theme(AppLook::calm, ColorScheme::light);
    EXPECT_EQ(directionTone(theme, BidDirection::raised), theme.good);
    EXPECT_EQ(directionTone(theme, BidDirection::lowered), theme.warn);
    EXPECT_EQ(directionTone(theme, BidDirection::same), theme.neutral);
}

BidChangeDisplay changeOf(std::optional<Money> oldBid, std::optional<Money> newBid,
                          std::optional<std::string> skip = std::nullopt) {
    return BidChangeDisplay::make(oldBid, newBid, skip);
}

TEST(ChangeCellLookTest, ThemedShowsSkipDashOrChangeWithMiddleDot) {
    const QColor secondary(Qt::gray);
    const ChangeCellLook skipped = ChangeCellLook::make(
        changeOf(usd("1.00"), usd("1.10"), std::string("Raised recently, skipped")), true, secondary);
    EXPECT_EQ(skipped.text, QStringLiteral("Raised recently, skipped"));
    EXPECT_FALSE(skipped.pill);

    const ChangeCellLook oneAmount = ChangeCellLook::make(changeOf(usd("1.00"), std::nullopt), true, secondary);
    EXPECT_EQ(oneAmount.text, QString::fromUtf8("\u2013"));
    EXPECT_FALSE(oneAmount.pill);

    const ChangeCellLook raise = ChangeCellLook::make(changeOf(usd("1.00"), usd("1.25")), true, secondary);
    EXPECT_TRUE(raise.pill);
    EXPECT_FALSE(raise.text.contains(QLatin1Char('(')));
    EXPECT_FALSE(raise.text.contains(QLatin1Char(')')));
    EXPECT_TRUE(raise.text.contains(QString::fromUtf8(" \u00B7 +25%"))) << raise.text.toStdString();
    EXPECT_EQ(raise.direction, BidDirection::raised);

    EXPECT_EQ(ChangeCellLook::make(changeOf(usd("1.5"), usd("1.50")), true, secondary).direction, BidDirection::same);
}

// The plain form: the change as text in parentheses, coloured by its direction, never a capsule.
TEST(ChangeCellLookTest, PlainShowsTheChangeAsColouredText) {
    struct Case {
        const char* name;
        BidChangeDisplay change;
        QString text;
        QColor color;
    };
    const QColor secondary(Qt::gray);
    const std::vector<Case> cases{
        {"raised", changeOf(usd("1.00"), usd("1.25")), QString(), PlainColors::green()},
        {"lowered", changeOf(usd("1.25"), usd("1.00")), QString(), PlainColors::orange()},
        {"skipped", changeOf(usd("1.00"), std::nullopt, std::string("Excluded")), QStringLiteral("Excluded"),
         secondary},
        {"no bid", changeOf(std::nullopt, std::nullopt), QString::fromUtf8("\u2013"), secondary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChangeCellLook cell = ChangeCellLook::make(c.change, false, secondary);
        EXPECT_FALSE(cell.pill);
        EXPECT_EQ(cell.text, c.text.isEmpty() ? c.change.text : c.text);
        EXPECT_EQ(cell.plainColor, c.color);
    }
    EXPECT_TRUE(ChangeCellLook::make(changeOf(usd("1.00"), usd("1.25")), false, secondary)
                    .text.contains(QStringLiteral("(+25%)")));
}

TEST(CapTagsTest, NoLabelDrawsNothingAndTakesNoSpace) {
    const double themed = BidSheetLook::of(AppLook::calm).capTagSize;
    const double plain = BidSheetLook::of(AppLook::classic).capTagSize;
    EXPECT_EQ(BidCellPainting::capSize(QString(), themed), QSize(0, 0));
    EXPECT_EQ(BidCellPainting::capSize(QString(), plain), QSize(0, 0));
    // Nothing is drawn either.
    QImage image(QSize(120, 30), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PreviewStyle style;
        style.themed = true;
        style.theme = AppLooks::theme(AppLook::calm, ColorScheme::light);
        BidCellPainting::paintCap(painter, image.rect(), QString(), true, style, false);
    }
    EXPECT_EQ(test::pixelsNear(image, QColor(Qt::white), 0), 120 * 30);

    const QSize ceiling = BidCellPainting::capSize(QStringLiteral("Capped at $2.00"), themed);
    EXPECT_GT(ceiling.width(), 14);
    // The themed tag's text is the larger.
    EXPECT_GT(BidCellPainting::capSize(QStringLiteral("Capped +30%"), themed).width(),
              BidCellPainting::capSize(QStringLiteral("Capped +30%"), plain).width());
}

TEST(BidAmountsPaintingTest, MissingNewBidIsDashInText2NotBold) {
    PreviewStyle style;
    style.text = Qt::black;
    style.theme = AppLooks::theme(AppLook::calm, ColorScheme::light);
    const BidAmountsDisplay missing = BidAmountsDisplay::make(usd("1.00"), std::nullopt);
    EXPECT_EQ(missing.newBid, QString::fromUtf8("\u2013"));
    EXPECT_LT(BidCellPainting::amountsNewFont(missing).weight(), QFont::Bold);
    EXPECT_EQ(BidCellPainting::amountsNewColor(missing, style), style.theme.text2);

    const BidAmountsDisplay both = BidAmountsDisplay::make(usd("1.00"), usd("1.10"));
    EXPECT_EQ(BidCellPainting::amountsNewFont(both).weight(), QFont::Bold);
    EXPECT_EQ(BidCellPainting::amountsNewColor(both, style), style.text);
}

TEST(LookSummaryTextTest, FirstPieceSemiboldRestInText2) {
    const LookTheme theme = AppLooks::theme(AppLook::calm, ColorScheme::light);
    const QString two = lookSummaryText(QString::fromUtf8("3 bids will change \u00B7 total +$0.40/tap"), theme);
    EXPECT_TRUE(two.startsWith(QStringLiteral("<span style=\"font-size:12.5px\"><b>3 bids will change</b>")));
    EXPECT_TRUE(two.contains(theme.text2.name(QColor::HexArgb)));
    EXPECT_TRUE(two.contains(QString::fromUtf8(" \u00B7 total +$0.40/tap")));

    EXPECT_EQ(lookSummaryText(QStringLiteral("No bids <change>"), theme),
              QStringLiteral("<b>No bids &lt;change&gt;</b>"));
}

TEST(LookTextFieldTest, OutlineFollowsInvalidWithoutTouchingText) {
    LookTextField field(QStringLiteral("no limit"), 84, Qt::AlignRight);
    field.setLook(AppLook::calm);
    field.setText(QStringLiteral("abc"));
    EXPECT_EQ(field.outlineColor(), field.theme().cardBorder);
    field.setInvalid(true);
    EXPECT_EQ(field.outlineColor(), field.theme().bad.fill);
    EXPECT_EQ(field.text(), QStringLiteral("abc"));
    field.setInvalid(false);
    EXPECT_EQ(field.outlineColor(), field.theme().cardBorder);
    EXPECT_EQ(field.lineEdit()->placeholderText(), QStringLiteral("no limit"));
    EXPECT_EQ(field.width(), 84);
}

TEST(LookTextFieldTest, ANarrowFieldStillShowsItsWholePrompt) {
    // The bold ceiling field is meant to be 62 wide; the prompt must not be cut in this font.
    LookTextField field(QStringLiteral("no limit"), 62, Qt::AlignRight);
    field.setLook(AppLook::bold);
    field.show();
    QLineEdit* edit = field.lineEdit();
    EXPECT_GE(field.width(), 62);
    const int prompt = QFontMetrics(edit->font()).horizontalAdvance(edit->placeholderText());
    EXPECT_GE(edit->width() - 2 * 2, prompt) << "the line edit keeps 2 points on each side";

    // A short prompt keeps the asked width exactly.
    LookTextField wide(QStringLiteral("0"), 62, Qt::AlignRight);
    EXPECT_EQ(wide.width(), 62);
}

TEST(LookStepperFieldTest, StepsWithinTheRange) {
    LookStepperField field(QStringLiteral("10%"), 99, 1, 100, 1, 46);
    std::vector<double> seen;
    QObject::connect(&field, &LookStepperField::valueChanged, [&](double v) { seen.push_back(v); });
    field.upButton()->click();
    EXPECT_EQ(field.value(), 100);
    EXPECT_FALSE(field.upButton()->isEnabled());
    field.setValue(250);  // held at the top, no second signal
    EXPECT_EQ(seen, std::vector<double>{100});
    field.setValue(1);
    EXPECT_FALSE(field.downButton()->isEnabled());
}

// The note takes the warn tone of the look it is in.
TEST(WarnNoteTest, ColourAndTooltipPerLook) {
    struct Case {
        const char* name;
        std::unique_ptr<WarnNote> note;
        QString text;
        QString tooltip;
    };
    std::vector<Case> cases;
    cases.push_back({"test mode", std::unique_ptr<WarnNote>(WarnNote::testMode(12.5, QFont::Medium)),
                     QStringLiteral("Test mode: bids will not really change"), QString()});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.note->text(), c.text);
        EXPECT_EQ(c.note->toolTip(), c.tooltip);
        QLabel* label = nullptr;
        for (QLabel* shown : c.note->findChildren<QLabel*>()) {
            if (shown->text() == c.text) label = shown;
        }
        ASSERT_NE(label, nullptr);
        c.note->setLook(AppLook::classic);
        EXPECT_EQ(c.note->color(), PlainColors::orange());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), PlainColors::orange());
        c.note->setLook(AppLook::bold);
        EXPECT_EQ(c.note->color(), c.note->theme().warn.text);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.note->theme().warn.text);
    }
}

TEST(BidNoteMarksTest, TestNoteStaysOrangeEvenWhenPending) {
    BidNote note;
    note.line = "\u2191 from $1.00 on 7 Mar";
    note.shortText = "\u2191 7 Mar";
    note.help = "Raised by hand";
    note.isTest = true;
    BidChangeEntry pending;
    pending.keywordId = 1;
    pending.newBid = usd("1.10");
    pending.changedOn = "2025-03-07";
    const QPalette palette;
    EXPECT_EQ(BidNoteShort::color(note, true, palette), PlainColors::orange());
    note.isTest = false;
    EXPECT_NE(BidNoteShort::color(note, true, palette), BidNoteShort::color(note, false, palette));

    BidNoteShort mark(note, pending);
    EXPECT_TRUE(mark.toolTip().endsWith(QStringLiteral("\n\nRaised by hand")));
    EXPECT_GT(mark.toolTip().size(), QStringLiteral("\n\nRaised by hand").size());
    EXPECT_EQ(mark.accessibleName(), QString::fromUtf8("Last bid change: \u2191 from $1.00 on 7 Mar"));
    BidNoteShort alone(note, std::nullopt);
    EXPECT_EQ(alone.toolTip(), QStringLiteral("Raised by hand"));

    BidNoteLine line(note, Qt::AlignLeft);
    EXPECT_EQ(line.toolTip(), QStringLiteral("Raised by hand"));
    EXPECT_EQ(line.accessibleName(), mark.accessibleName());
}

// The parts in a column, set as the themed sheets set them (the calm look's values stand in
// for the classic one), drawn in the theme of each look.
class BidPartsPanel : public LookWidget {
public:
    explicit BidPartsPanel(AppLook look) {
        const BidSheetLook shown = BidSheetLook::of(look == AppLook::classic ? AppLook::calm : look);
        auto* column = new QVBoxLayout(this);
        column->addWidget(new BidSheetHeader(QStringLiteral("Raise bids"),
                                             QStringLiteral("Each keyword's bid goes up 10%."), true, shown, this));
        column->addWidget(new LookHairline(this));
        column->addWidget(new LookStepperField(QStringLiteral("10%"), 10, 1, 100, 1, 46, this));
        auto* field = new LookTextField(QStringLiteral("no limit"), 84, Qt::AlignRight, this);
        field->setInvalid(true);
        column->addWidget(field);
        column->addWidget(new LookSheetFooter(new QLabel(QStringLiteral("3 bids will change"), this), nullptr, this));
    }
};

TEST(BidSheetPartsGrabTest, DrawsInEveryLook) {
    for (AppLook look : AppLooks::allCases()) {
        BidPartsPanel panel(look);
        for (LookWidget* part : panel.findChildren<LookWidget*>()) part->setLook(look);
        const QImage image = test::grabInLook(panel, look, ColorScheme::light, QSize(360, 420));
        EXPECT_TRUE(
            test::saveBidGrab(image, QStringLiteral("parts-") + QString::fromStdString(AppLooks::rawValue(look))));
        // The invalid field's outline shows in the look's bad colour.
        EXPECT_GT(test::pixelsNear(image, panel.theme().bad.fill, 20), 20);
    }
}

TEST(BidSheetChromeResultsTest, EachShowingReplacesTheViewInTheLooksForm) {
    QWidget sheet;
    auto* column = new QVBoxLayout(&sheet);
    column->addWidget(new QLabel(QStringLiteral("header"), &sheet));
    column->addWidget(new QLabel(QStringLiteral("footer"), &sheet));
    BidApplyState state;
    BidChange change;
    change.keywordId = 1;
    change.oldBid = usd("1.00");
    change.newBid = usd("1.10");
    state.results = std::vector<BidChangeResult>{BidChangeResult{change, true, std::nullopt, false}};

    QWidget* view = nullptr;
    BidSheetChrome::showResults(view, column, 1, state, std::nullopt, nullptr, AppLook::classic, &sheet);
    auto* plain = qobject_cast<BidResultsView*>(view);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->themed()) << "the plain form in the classic look";
    EXPECT_EQ(column->indexOf(view), 1);
    EXPECT_EQ(view->objectName(), QStringLiteral("results"));
    // Headers line up with their cells: both start at the left.
    auto* table = view->findChild<QTableWidget*>(QStringLiteral("bidResultsTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->horizontalHeader()->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    for (int column = 0; column < table->columnCount(); ++column) {
        const QVariant alignment = table->item(0, column)->data(Qt::TextAlignmentRole);
        EXPECT_FALSE(alignment.isValid() && (alignment.toInt() & Qt::AlignHorizontal_Mask) != Qt::AlignLeft);
    }

    QPointer<QWidget> first = view;
    BidSheetChrome::showResults(view, column, 1, state, std::string("1 of 1 bids updated (dry run)"), nullptr,
                                AppLook::bold, &sheet);
    EXPECT_TRUE(first.isNull()) << "the old view is gone, not stacked under the new one";
    auto* themed = qobject_cast<BidResultsView*>(view);
    ASSERT_NE(themed, nullptr);
    EXPECT_TRUE(themed->themed());
    EXPECT_EQ(column->count(), 3);
    EXPECT_EQ(column->indexOf(view), 1);
}

TEST(BidSheetChromeSpinnerTest, ShownOnlyWhileApplyingWithoutResults) {
    struct Case {
        const char* name;
        bool applying;
        bool results;
        bool shown;
    };
    const std::vector<Case> cases{
        {"idle", false, false, false},
        {"sending", true, false, true},
        {"results in, read-back running", true, true, false},
        {"done", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget sheet;
        auto* button = new QPushButton(QStringLiteral("Apply"), &sheet);
        button->resize(60, 24);
        auto* spinner = new QWidget(button);
        BidApplyState state;
        state.applying = c.applying;
        if (c.results) state.results = std::vector<BidChangeResult>{};
        sheet.show();
        BidSheetChrome::placeSpinner(spinner, button, state);
        EXPECT_EQ(spinner->isVisible(), c.shown);
        EXPECT_EQ(button->minimumWidth() >= 90, c.applying) << "room for the spinner while the apply runs";
    }
}

TEST(BidSheetChromeButtonTest, TheBoldPrimaryButtonIsFilledWithTheBoldAccent) {
    // Outside any tinted look root, as a sheet may be: the fill is still the bold accent, not
    // the platform's highlight.
    QWidget sheet;
    auto* primary = new QPushButton(QStringLiteral("Raise 2 Bids\u2026"), &sheet);
    primary->resize(140, 28);
    BidSheetChrome::styleButton(primary, AppLook::bold, true);
    sheet.resize(200, 60);
    const QColor accent = AppLooks::theme(AppLook::bold, colorSchemeOf(primary->palette())).accent;
    const QImage face = primary->grab().toImage();
    EXPECT_GT(test::pixelsNear(face, accent, 20), face.width() * face.height() / 3);

    // The calm look keeps the platform's own button.
    auto* calm = new QPushButton(QStringLiteral("Raise 2 Bids\u2026"), &sheet);
    BidSheetChrome::styleButton(calm, AppLook::calm, true);
    EXPECT_TRUE(calm->styleSheet().isEmpty());
}

}  // namespace
}  // namespace zentor
