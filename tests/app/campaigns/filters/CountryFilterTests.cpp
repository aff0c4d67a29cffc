/*
 * Checks the country filter on two levels. The first tests call the static functions of
 * CountryFilterMenu with plain code lists, so the tooltip text, the search threshold and the
 * matching are pinned without a widget. The others drive a CountryFilterButton by clicks and typed
 * text, and read the result from the widget and from the filters of the model. They share one
 * lazily built button: campaigns are loaded first, then the popover is opened, and only then are
 * its boxes read or clicked.
 */
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include "Zentor/campaigns/filters/CountryFilterButton.h"
#include "ZentorCore/drill/CountryFilterMenu.h"
#include "app/campaigns/model/CampaignsFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

using Codes = std::vector<std::string>;

// Thirteen countries; their English names hold "ch" nowhere, the code of Switzerland does.
const Codes thirteen{"US", "GB", "DE", "FR", "CA", "AU", "JP", "IT", "ES", "NL", "SE", "CH", "AT"};

TEST(CountryFilterMenuTest, TooltipListsTheSelectionByCode) {
    EXPECT_EQ(CountryFilterMenu::tooltip({}, "en_US"), "Filter campaigns by target country");
    // The names come in the order of their codes, DE, FR, US, and not of the input or the
    // alphabet, which would put France before Germany.
    EXPECT_EQ(CountryFilterMenu::tooltip({"US", "DE", "FR"}, "en_US"), "Germany, France, United States");
    // A code without a known name stands for itself.
    EXPECT_EQ(CountryFilterMenu::tooltip({"XQ"}, "en_US"), "XQ");
}

TEST(CountryFilterMenuTest, SearchFieldFromThirteenCountries) {
    // Both sides of the threshold: 12 countries go without the field, 13 have it.
    EXPECT_FALSE(CountryFilterMenu::showsSearch(12));
    EXPECT_TRUE(CountryFilterMenu::showsSearch(13));
}

TEST(CountryFilterMenuTest, SearchKeepsNamesAndCodesThatHoldTheText) {
    struct Case {
        const char* search;
        Codes kept;
    };
    // A search of blanks alone counts as none, but any other text is matched with its spaces:
    // "United " is found in "United States", while "spain " is found nowhere. The kept codes stay
    // in the order of the input, hence US before GB.
    const std::vector<Case> cases{
        {"", thirteen},
        {"   ", thirteen},
        {"ch", {"CH"}},             // by code only: no name holds it
        {"UNITED", {"US", "GB"}},   // any case
        {"United ", {"US", "GB"}},  // the space as typed
        {"spain", {"ES"}},
        {"spain ", {}},  // a trailing space the name lacks
        {" spain", {}},
        {"zz", {}},
    };
    for (const Case& c : cases) {
        // All cases share one expectation, so the trace tells which search failed.
        SCOPED_TRACE(std::string("search \"") + c.search + "\"");
        EXPECT_EQ(CountryFilterMenu::filtered(thirteen, c.search, "en_US"), c.kept);
    }
}

class CountryFilterButtonTest : public CampaignsFixture {
protected:
    // Shows an overview whose campaigns target `codes` (three per campaign); the campaigns
    // of an earlier call are gone.
    void showCountries(const Codes& codes) {
        std::vector<Campaign> campaigns;
        // Thirteen codes make five campaigns, starting at 0, 3, 6, 9 and 12. The last would end at
        // 15, so the end is cut to 13 and it holds a single code.
        for (std::size_t i = 0; i < codes.size(); i += 3) {
            Campaign campaign = apiCampaign(static_cast<std::int64_t>(i + 1), "C" + std::to_string(i));
            campaign.targetCountries =
                Codes(codes.begin() + static_cast<std::ptrdiff_t>(i),
                      codes.begin() + static_cast<std::ptrdiff_t>(std::min(i + 3, codes.size())));
            campaigns.push_back(campaign);
        }
        // A shown range loads again only when forced.
        refreshToOverview(!loader->overviews.empty());
        // Answers the latest request, so the refresh has to come first.
        loader->overviews.back().done(overviewOf(campaigns));
        // Only the count is compared: an earlier list of the same length would end the wait at
        // once.
        ASSERT_TRUE(waitFor([&] { return model().tree()->countries().size() == codes.size(); }));
    }

    CountryFilterButton& button() {
        // Built on first use, so a test can have the button before or after the countries arrive.
        // The fixed locale keeps the expected names independent of the machine.
        if (!button_)
            button_ = std::make_unique<CountryFilterButton>(*model().filters(), *model().tree(), nullptr, "en_US");
        return *button_;
    }

    void open() {
        // A visible popover is left as it is; a test that wants a fresh one closes it first.
        if (!button().popover() || !button().popover()->isVisible()) button().click();
        ASSERT_TRUE(button().popover() && button().popover()->isVisible());
    }

    // Reads button_ directly, so button() must have run before. The code comes from a property
    // because the caption holds the flag and the name.
    Codes shownCodes() const {
        Codes codes;
        for (QCheckBox* box : button_->countryBoxes())
            codes.push_back(box->property("countryCode").toString().toStdString());
        return codes;
    }

    // Null when the search hides the country; callers that click the result need its box to be
    // shown.
    QCheckBox* box(const std::string& code) const {
        for (QCheckBox* box : button_->countryBoxes())
            if (box->property("countryCode").toString().toStdString() == code) return box;
        return nullptr;
    }

    // Destroyed before the members of the base fixture, since a derived class's members go first.
    std::unique_ptr<CountryFilterButton> button_;
};

// The filter bar reflows as the captions change and the window moves: the open popover goes
// along, below its button and never over it.
TEST_F(CountryFilterButtonTest, ThePopoverFollowsItsButton) {
    showCountries({"US", "GB", "DE"});
    QWidget host;
    host.resize(600, 400);
    button().setParent(&host);
    // Declared after the host, so it runs before the host is destroyed. Otherwise the host would
    // delete the button as its child and button_ would delete it a second time.
    const auto unparent = qScopeGuard([&] { button().setParent(nullptr); });
    button().move(20, 20);
    host.show();
    open();
    QFrame* popover = button().popover();
    // Below the button, or above it where the screen has no room below; never over it.
    const auto placedBelow = [&] {
        // The popover is a window of its own with a position on the screen, so the button is
        // mapped to the same coordinates.
        const QRect anchor(button().mapToGlobal(QPoint(0, 0)), button().size());
        const QRect shown(popover->pos(), popover->size());
        // QRect::bottom() is the last row inside: a button from 20 with height 30 ends at 49, so a
        // popover at 50 already counts as below.
        const bool beside = shown.top() > anchor.bottom() || shown.bottom() < anchor.top();
        // Left edges aligned, give or take the frame the platform draws around the popup.
        return beside && std::abs(shown.left() - anchor.left()) <= 4 && !shown.intersects(anchor);
    };
    EXPECT_TRUE(waitFor([&] { return placedBelow(); }))
        << "popover " << popover->x() << "," << popover->y() << " " << popover->width() << "x" << popover->height()
        << ", button " << button().mapToGlobal(QPoint(0, 0)).x() << "," << button().mapToGlobal(QPoint(0, 0)).y();

    button().move(120, 60);
    EXPECT_TRUE(waitFor([&] { return placedBelow(); })) << "the button moved within its bar";

    // The button keeps its place within the host here; only its place on the screen changes.
    host.move(host.pos() + QPoint(30, 40));
    EXPECT_TRUE(waitFor([&] { return placedBelow(); })) << "the window moved";
}

TEST_F(CountryFilterButtonTest, DisabledWithoutCountries) {
    EXPECT_FALSE(button().isEnabled());
    // Qt ignores click() on a disabled button, so the popover is either missing or hidden.
    button().click();
    EXPECT_TRUE(!button().popover() || !button().popover()->isVisible());
    showCountries({"US", "DE"});
    EXPECT_TRUE(button().isEnabled());
}

TEST_F(CountryFilterButtonTest, NothingSelectedReadsAllCountries) {
    showCountries({"US", "DE", "FR"});
    EXPECT_EQ(button().title(), "All countries");
    EXPECT_EQ(button().toolTip(), "Filter campaigns by target country");
    open();
    EXPECT_TRUE(button().popover()->windowFlags().testFlag(Qt::Popup));
    // The mapped point is the first row under the button.
    EXPECT_GE(button().popover()->pos().y(), button().mapToGlobal(QPoint(0, button().height())).y());
    EXPECT_TRUE(button().allBox()->isChecked());
    EXPECT_FALSE(button().clearButton()->isEnabled());
    // In the order of the model's list.
    EXPECT_EQ(shownCodes(), model().tree()->countries());
    // The two escapes are the regional indicator letters D and E, which together form the flag.
    EXPECT_EQ(box("DE")->text(), QString::fromUtf8("\U0001F1E9\U0001F1EA Germany"));
}

TEST_F(CountryFilterButtonTest, CheckboxesNameTheSelection) {
    showCountries({"US", "DE", "FR"});
    open();
    box("US")->click();
    box("DE")->click();
    EXPECT_EQ(model().filters()->filters().countries(), (std::set<std::string>{"DE", "US"}));
    EXPECT_EQ(button().title(), "Germany, United States");
    EXPECT_FALSE(button().allBox()->isChecked());
    EXPECT_TRUE(button().clearButton()->isEnabled());

    box("FR")->click();
    // Two countries are named in the title, three are only counted; the tooltip still names them.
    EXPECT_EQ(button().title(), "3 countries");
    EXPECT_EQ(button().toolTip(), "Germany, France, United States");

    box("US")->click();
    EXPECT_EQ(model().filters()->filters().countries(), (std::set<std::string>{"DE", "FR"}));
    // The status filter stays as it was.
    EXPECT_EQ(model().filters()->filters().status(), CampaignsFilters::defaultFilters().status());

    button().clearButton()->click();
    EXPECT_TRUE(model().filters()->filters().countries().empty());
    EXPECT_TRUE(button().allBox()->isChecked());
    for (QCheckBox* each : button().countryBoxes()) EXPECT_FALSE(each->isChecked());
}

TEST_F(CountryFilterButtonTest, AllCountriesEmptiesTheSelectionEitherWay) {
    showCountries({"US", "DE", "FR"});
    open();
    button().allBox()->click();  // checked: unchecking it changes nothing
    EXPECT_TRUE(button().allBox()->isChecked());
    EXPECT_TRUE(model().filters()->filters().countries().empty());

    // With a country chosen the box is unchecked, so the next click checks it, the opposite way to
    // the one above.
    box("DE")->click();
    button().allBox()->click();
    EXPECT_TRUE(button().allBox()->isChecked());
    EXPECT_TRUE(model().filters()->filters().countries().empty());
}

TEST_F(CountryFilterButtonTest, SearchFieldOnlyFromThirteenCountries) {
    showCountries(Codes(thirteen.begin(), thirteen.begin() + 12));
    open();
    EXPECT_EQ(button().searchField(), nullptr);
    EXPECT_EQ(button().countryBoxes().size(), 12u);
    // Without this open() would keep the popover that is already showing.
    button().popover()->close();

    showCountries(thirteen);
    open();
    ASSERT_NE(button().searchField(), nullptr);
    EXPECT_EQ(button().searchField()->placeholderText(), "Search countries");
    EXPECT_EQ(button().countryBoxes().size(), 13u);
}

TEST_F(CountryFilterButtonTest, SearchNarrowsTheListAndSelectAllTakesEveryCountry) {
    showCountries(thirteen);
    open();
    button().searchField()->setText("ch");
    EXPECT_EQ(shownCodes(), (Codes{"CH"}));
    EXPECT_EQ(button().noMatchLabel(), nullptr);

    // The selection takes in the twelve countries the search hides, not just the one shown.
    button().selectAllButton()->click();
    EXPECT_EQ(model().filters()->filters().countries(), std::set<std::string>(thirteen.begin(), thirteen.end()));
    EXPECT_TRUE(box("CH")->isChecked());
    EXPECT_EQ(button().title(), "13 countries");

    button().searchField()->setText("zz");
    EXPECT_TRUE(button().countryBoxes().empty());
    ASSERT_NE(button().noMatchLabel(), nullptr);
    EXPECT_EQ(button().noMatchLabel()->text(), "No match");

    button().searchField()->setText("   ");
    EXPECT_EQ(button().countryBoxes().size(), 13u);
}

TEST_F(CountryFilterButtonTest, TheSearchOutlivesTheClosedPopover) {
    showCountries(thirteen);
    open();
    button().searchField()->setText("United");
    button().popover()->close();
    open();
    EXPECT_EQ(button().searchField()->text(), "United");
    // The order is that of the model's list, where GB precedes US, though `thirteen` has them the
    // other way round.
    EXPECT_EQ(shownCodes(), (Codes{"GB", "US"}));
}

}  // namespace
}  // namespace zentor::test
