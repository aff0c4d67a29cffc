/*
 * Paints the drill table's cells and whole tables into images and checks chosen pixels. Cells are
 * either built by DrillCells from a row and its context or filled in by hand, and then a
 * DrillCellDelegate draws them on a known background. The wider test sends sample rows through a
 * DrillTable and grabs the widget. Many of the images also go to keepGrab, so a person can look at
 * what the pixel checks only sample. The checks lean on fixed cell sizes, so changing a width or
 * height means working out the sampled positions again.
 */
#include <QImage>
#include <QPainter>
#include <QTableView>

#include "Zentor/campaigns/table/DrillCell.h"
#include "Zentor/campaigns/table/DrillCellDelegate.h"
#include "Zentor/campaigns/table/DrillColumnContext.h"
#include "Zentor/campaigns/table/DrillTable.h"
#include "Zentor/campaigns/table/DrillTableModel.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/BidChangedMark.h"
#include "Zentor/look/BidNoteLine.h"
#include "Zentor/look/Contrast.h"
#include "Zentor/look/PlainColors.h"
#include "app/campaigns/model/CampaignsFixture.h"
#include "app/campaigns/totals/TotalsGrab.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

// The id must be one letter followed by digits, because entityId is read from everything after the
// first character: "c1" gives 1, and an id without digits makes stoll throw. The spend text must
// parse as well, since the result is dereferenced unchecked.
DrillRow row(std::string id, DrillRow::Level level, std::string name, const char* spend) {
    DrillRow made;
    made.id = std::move(id);
    made.level = level;
    made.entityId = std::stoll(made.id.substr(1));
    made.name = std::move(name);
    made.status = "ENABLED";
    made.metrics.spend = *Decimal::parse(spend);
    made.metrics.currency = "USD";
    made.metrics.impressions = 12345;
    made.metrics.taps = 321;
    made.metrics.installs = 40;
    return made;
}

// Only revenue and proceeds vary between callers; trials and purchases are fixed at 12 and 5. Both
// texts must be valid decimals, as in row().
AttributedMetrics money(const char* revenue, const char* proceeds) {
    AttributedMetrics numbers;
    numbers.revenue = *Decimal::parse(revenue);
    numbers.proceeds = *Decimal::parse(proceeds);
    numbers.currency = "USD";
    numbers.trials = 12;
    numbers.purchases = 5;
    return numbers;
}

// Rows with every kind of cell: a full return, a partial one, nothing back, no RevenueCat
// numbers, paused, on hold, a stale daily series, a test bid and an inherited one.
std::vector<DrillRow> sampleRows(DrillRow::Level level) {
    const char prefix = level == DrillRow::Level::campaign ? 'c' : level == DrillRow::Level::adGroup ? 'a' : 'k';
    // The level's letter and the number make ids such as "k3", the form row() needs to read
    // entityId 3 back out.
    auto id = [prefix](int n) { return std::string(1, prefix) + std::to_string(n); };
    std::vector<DrillRow> rows = {row(id(1), level, "Brand search", "120.50"), row(id(2), level, "Competitors", "80"),
                                  row(id(3), level, "Discovery", "45.25"), row(id(4), level, "Paused one", "20"),
                                  row(id(5), level, "On hold", "5")};
    // Revenue against spend gives the different returns: 300 on 120.50 is above the spend, 50 on
    // 80 is 0.625 of it, and 0 on 45.25 is nothing. The fifth row is given no attributed numbers,
    // which makes it the case without them.
    rows[0].attributed = money("300", "210");
    rows[1].attributed = money("50", "35");
    rows[2].attributed = money("0", "0");
    rows[3].isPaused = true;
    rows[3].status = "PAUSED";
    rows[3].attributed = money("10", "7");
    rows[4].status = "ON_HOLD";
    rows[0].note = "2 keywords match";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        DrillRow& r = rows[i];
        r.dailyBudget = Money("50", "USD");
        r.countries = {"US", "GB"};
        r.matchType = "Exact";
        r.adGroupName = "Main";
        r.adGroupId = 9;
        if (level == DrillRow::Level::keyword) {
            r.bid = Money("1.5", "USD");
            // The third row has no rank and a lone dash as its share, so the missing case is drawn
            // too. The others get their index plus one: 1, 2, 4 and 5.
            r.rank = i == 2 ? std::nullopt : std::optional<std::int64_t>(std::int64_t(i) + 1);
            r.share = i == 2 ? "\u2013" : "10\u201320%";
        }
    }
    // The inherited and test bids go on two different rows, and only for keywords, the one level
    // whose rows are given a bid above.
    if (level == DrillRow::Level::keyword) {
        rows[1].bidInherited = true;
        rows[2].bidIsTest = true;
    }
    return rows;
}

class DrillTableGrabTest : public test::CampaignsFixture {
protected:
    // Held as a member so that it is in force for the whole of each test, keeping number and
    // currency formatting the same on every machine.
    ScopedICULocale locale{"en_US"};

    // One cell painted on white, `width` wide and 34 high.
    QImage paintOne(const DrillCell& cell, AppLook look, int width = 300) {
        DrillTableModel model;
        DrillCellDelegate delegate(model);
        delegate.setLook(look, ColorScheme::light);
        QImage image(width, 34, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it has to be filled before painting; the tests
        // also compare against this exact white.
        image.fill(Qt::white);
        QPainter painter(&image);
        // The widget is never shown and only lends its default palette. The last argument of
        // paintCell is the selected flag, off here and on in the selection test below.
        QWidget widget;
        delegate.paintCell(painter, image.rect(), cell, widget.palette(), false);
        return image;
    }
};

TEST_F(DrillTableGrabTest, ClassicSpendBarFillsItsShareAndStaysWhenPaused) {
    DrillRow spender = row("c1", DrillRow::Level::campaign, "x", "25");
    // The spends of 25 and 75 add up to 100, so the first row's share is a quarter: about 75 of
    // the 300 pixels. That puts x = 30 inside the bar and x = 120 past it.
    const DrillColumnContext context = DrillColumnContext::make(
        {spender, row("c2", DrillRow::Level::campaign, "y", "75")}, RankSource::lastWeek, {}, "", false);
    const QImage running = paintOne(DrillCells::spendCell(spender, context, AppLook::classic), AppLook::classic);
    EXPECT_NE(running.pixel(30, 17), qRgb(255, 255, 255));   // inside the quarter
    EXPECT_EQ(running.pixel(120, 17), qRgb(255, 255, 255));  // beyond it, before the text
    // The context was made before this change and is used again as it stands, so only the row's
    // paused flag differs between the two images.
    spender.isPaused = true;
    const QImage paused = paintOne(DrillCells::spendCell(spender, context, AppLook::classic), AppLook::classic);
    EXPECT_EQ(paused.pixel(30, 17), running.pixel(30, 17));
    test::keepGrab(running, "drill-spend-classic");

    // Calm: the largest spend gets the whole 44-point capsule before its text.
    const DrillCell calm =
        DrillCells::spendCell(row("c2", DrillRow::Level::campaign, "y", "75"), context, AppLook::calm);
    const QImage capsule = paintOne(calm, AppLook::calm);
    int tinted = 0;
    // Walks the middle line of the 34-high cell and counts coloured pixels. Grey has a saturation
    // of 0, so neutral text and its smoothed edges are not counted, and the range of 40 to 46
    // leaves room for soft ends around the expected 44.
    for (int x = 0; x < capsule.width(); ++x) {
        const QColor pixel = capsule.pixelColor(x, 17);
        if (pixel != Qt::white && pixel.saturation() > 20) ++tinted;
    }
    EXPECT_GE(tinted, 40);
    EXPECT_LE(tinted, 46);
    test::keepGrab(capsule, "drill-spend-calm");
}

TEST_F(DrillTableGrabTest, ReturnBarKeepsASliverAndTheBoldProfitIsAPill) {
    DrillCell sliver;
    sliver.kind = DrillCellKind::returnBar;
    // One hundredth of a 60-pixel cell is 0.6 of a pixel, so red can only be found at x = 3 if the
    // fill has a minimum width.
    sliver.fraction = 0.01;
    sliver.level = ReturnMetrics::Level::poor;
    const QImage bar = paintOne(sliver, AppLook::classic, 60);
    const QColor start = bar.pixelColor(3, 17);
    const QColor track = bar.pixelColor(30, 17);
    // Compares channels instead of exact colours: red has to lead green clearly in the fill, while
    // in the grey track the two must nearly match.
    EXPECT_GT(start.red(), start.green() + 40);            // the red fill
    EXPECT_LT(std::abs(track.red() - track.green()), 10);  // the grey track
    test::keepGrab(bar, "drill-return-sliver");

    DrillRow earner = row("c1", DrillRow::Level::campaign, "x", "10");
    earner.attributed = money("10", "8");
    const DrillCell pill = DrillCells::cell(DrillColumn::profit, earner, {}, DrillCellFacts{AppLook::bold});
    // Stops the test here if the cell is of another kind, because the pixel checks below only make
    // sense for a pill.
    ASSERT_EQ(pill.kind, DrillCellKind::profitPill);
    const QImage drawn = paintOne(pill, AppLook::bold, 120);
    const QColor soft = AppLooks::theme(AppLook::bold, ColorScheme::light).good.soft;
    EXPECT_EQ(drawn.pixelColor(2, 17).rgb(), QColor(Qt::white).rgb());  // the pill sits trailing
    bool foundSoft = false;
    // The pill's width depends on its text, so any pixel in the right half may match and the loop
    // ends at the first. Comparing rgb() values leaves out differences in how QColor stores the
    // same colour.
    for (int x = 60; x < 120 && !foundSoft; ++x) foundSoft = drawn.pixelColor(x, 10).rgb() == soft.rgb();
    EXPECT_TRUE(foundSoft);
    test::keepGrab(drawn, "drill-profit-pill-bold");
}

// One cell goes through its states in turn, each building on the last: a pending change alone,
// then a note as well, then another kind of cell.
TEST_F(DrillTableGrabTest, TheBidMarkTellsItsOwnHelp) {
    DrillTableModel model;
    DrillCellDelegate delegate(model);
    DrillCell cell;
    cell.kind = DrillCellKind::bid;
    cell.text = "$1.50";
    BidChangeEntry pending;
    pending.keywordId = 1;
    pending.newBid = Money("1.5", "USD");
    pending.changedOn = "2026-03-10";
    cell.pending = pending;
    const QRect rect(0, 0, 120, 34);
    const QFont font;
    // In a rect 120 wide, 4 falls on the mark and 100 does not, which gives an empty help text.
    EXPECT_EQ(delegate.bidMarkHelp(cell, rect, font, 4), BidChangedMark::help(pending));
    EXPECT_EQ(delegate.bidMarkHelp(cell, rect, font, 100), QString());
    BidNote note;
    note.shortText = "↑ 2d";
    note.help = "Raised 2 days ago";
    cell.bidNote = note;
    // With both a note and a pending change, the help combines the two instead of showing the
    // change alone.
    EXPECT_EQ(delegate.bidMarkHelp(cell, rect, font, 2), BidNoteShort::help(note, pending));
    // The pending change and the note are still set, so the empty answer comes from the kind
    // alone.
    cell.kind = DrillCellKind::text;
    EXPECT_EQ(delegate.bidMarkHelp(cell, rect, font, 2), QString());
}

// The three tables with real rows in every look and scheme, kept as PNGs beside the test output.
TEST_F(DrillTableGrabTest, TheThreeTablesDrawRealRowsInEveryLook) {
    std::shared_ptr<InMemoryDefaults> maskDefaults = std::make_shared<InMemoryDefaults>();
    // Declared before the model and the tables because both are handed its address; locals are
    // destroyed in reverse order, so the mask outlives them.
    NameMask mask(maskDefaults, LaunchOptions{}, std::chrono::milliseconds(5));
    std::unique_ptr<CampaignsModel> campaigns = makeModel([&](CampaignsDependencies& d) { d.mask = &mask; });
    struct Table {
        const char* name;
        TableKind kind;
        DrillRow::Level level;
    };
    for (const Table& t : {Table{"campaigns", TableKind::campaigns(), DrillRow::Level::campaign},
                           Table{"adgroups", TableKind::adGroups(), DrillRow::Level::adGroup},
                           Table{"keywords", TableKind::keywords(true), DrillRow::Level::keyword}}) {
        for (const test::LookScheme& ls : test::everyLookScheme()) {
            SCOPED_TRACE(std::string(t.name) + " " + ls.name());
            DrillTable table(*campaigns, nullptr, nullptr, &mask, t.kind, t.name);
            QPalette palette = table.palette();
            // setLook is given no scheme here, so the palette is all that sets a dark run apart
            // from a light one. It is put in place before the look is applied.
            if (ls.scheme == ColorScheme::dark) {
                palette.setColor(QPalette::Window, QColor(30, 30, 30));
                palette.setColor(QPalette::Base, QColor(30, 30, 30));
                palette.setColor(QPalette::Text, Qt::white);
                palette.setColor(QPalette::WindowText, Qt::white);
                table.setPalette(palette);
            }
            table.setLook(ls.look);
            table.setOpen([](std::int64_t) {});
            DrillTable::RankFacts rank;
            rank.loaded = true;
            rank.period = "1 Mar to 7 Mar";
            table.setRankFacts(rank);
            // Five rows are passed with a total of 12, which the footer check below expects to
            // read as "5 of 12" and the plural noun.
            table.setRows(sampleRows(t.level), 12);
            table.resize(1440, 360);
            table.show();
            const QImage image = table.grab().toImage();
            EXPECT_FALSE(table.layout().shown.empty());
            EXPECT_EQ(table.footer()->content().count, "5 of 12 " + t.kind.pluralNoun());
            // Something besides the background was drawn in the rows.
            const QRect rows = table.view()->viewport()->geometry().translated(table.view()->mapTo(&table, QPoint()));
            // Taken 2 pixels inside the viewport's bottom right corner, where the five rows are
            // not expected to reach.
            const QColor background = image.pixelColor(rows.right() - 2, rows.bottom() - 2);
            int drawn = 0;
            // Samples every second line and every third column of the top 40 pixels: at most 20
            // lines of 480 points, or 9600. The 200 hits asked for are about 2 percent of that,
            // enough to rule out a blank table without depending on fonts.
            for (int y = rows.top(); y < rows.top() + 40; y += 2)
                for (int x = rows.left(); x < rows.right(); x += 3)
                    if (image.pixelColor(x, y) != background) ++drawn;
            EXPECT_GT(drawn, 200);
            test::keepGrab(image, std::string("drill-") + t.name + "-" + ls.name());
        }
    }
}

// Signal colours would sit on the selection with too little contrast (green, orange or red on
// blue): on a selected row every coloured text reads in the highlight's text colour.
TEST_F(DrillTableGrabTest, ASelectedRowsColouredTextsTakeTheHighlightsTextColour) {
    std::vector<std::pair<std::string, DrillCell>> cells;
    for (const DrillCellColor color : {DrillCellColor::good, DrillCellColor::warn, DrillCellColor::bad}) {
        DrillCell money;
        money.text = "$1,234.56";
        money.color = color;
        cells.emplace_back("money " + std::to_string(int(color)), money);
    }
    // No text is set on this cell, so the ink found at its right edge must come from what the
    // delegate draws for the ratio.
    DrillCell meter;
    meter.kind = DrillCellKind::returnMeter;
    meter.ratio = 0.38;
    cells.emplace_back("return meter", meter);
    // The two ends of the bar: an empty one reading "0" and a full one reading "+", since the text
    // may be coloured differently in each.
    for (const bool zero : {false, true}) {
        DrillCell bar;
        bar.kind = DrillCellKind::returnBar;
        bar.text = zero ? "0" : "+";
        bar.zero = zero;
        bar.fraction = zero ? 0 : 1;
        bar.level = ReturnMetrics::Level::good;
        cells.emplace_back(zero ? "return bar, nothing back" : "return bar", bar);
    }

    QPalette palette;
    // Fixed colours keep the result independent of the desktop's theme, and the 252 of the text
    // colour is the number the final checks compare with.
    palette.setColor(QPalette::Highlight, QColor(61, 174, 233));
    palette.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
    const QColor selection = palette.color(QPalette::Highlight);
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
            for (const auto& [name, cell] : cells) {
                SCOPED_TRACE(name + ", scheme " + std::to_string(int(scheme)) + ", look " + std::to_string(int(look)));
                DrillTableModel model;
                DrillCellDelegate delegate(model);
                delegate.setLook(look, scheme);
                QImage image(160, 34, QImage::Format_ARGB32);
                image.fill(selection);
                {
                    // The inner scope ends the painter before the image's pixels are read.
                    QPainter painter(&image);
                    delegate.paintCell(painter, image.rect(), cell, palette, true);
                }
                // The texts end at the cell's right edge, past any bar: the pixel there that
                // stands out most from the selection is the text's ink.
                QColor ink = selection;
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = image.width() - 20; x < image.width(); ++x) {
                        // Smoothed glyph edges blend with the selection and have less contrast
                        // than the stroke's core, so the strongest pixel is the nearest to the
                        // true ink. If nothing is drawn, ink stays at the selection's red of 61,
                        // which is 191 away from 252, and the check fails.
                        if (contrastRatio(image.pixelColor(x, y), selection) > contrastRatio(ink, selection))
                            ink = image.pixelColor(x, y);
                    }
                }
                // A tolerance of 8 accepts channels from 244 to 255, as thin strokes may not reach
                // the full text colour.
                EXPECT_LE(std::abs(ink.red() - 252), 8) << ink.name().toStdString();
                EXPECT_LE(std::abs(ink.green() - 252), 8) << ink.name().toStdString();
                EXPECT_LE(std::abs(ink.blue() - 252), 8) << ink.name().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace zentor
