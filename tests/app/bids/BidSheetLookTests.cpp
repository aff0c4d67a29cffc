#include <QLabel>
#include <QLayout>

#include "Zentor/bids/BidSheetChrome.h"
#include "Zentor/bids/BidSheetLook.h"
#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/look/PlainColors.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

TEST(BidSheetLookTest, PartsAndSpacingPerLook) {
    struct Case {
        AppLook look;
        bool themed;
        bool cards;
        bool settingsPane;
        bool previewHead;
        bool capsuleButtons;
        int headerSpacing;
        double titleSize;
        QFont::Weight titleWeight;
        int sentenceMinHeight;
        double capTagSize;
        int ceilingWidth;
        int increaseWidth;
        int labelSpacing;
    };
    const std::vector<Case> cases{
        {AppLook::classic, false, false, false, false, false, 8, 17, QFont::DemiBold, 0, 10, 90, 46, 2},
        {AppLook::calm, true, true, false, true, false, 6, 17, QFont::DemiBold, 34, 10.5, 84, 46, 2},
        {AppLook::bold, true, true, true, false, true, 6, 18, QFont::Bold, 34, 10.5, 62, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AppLooks::rawValue(c.look));
        const BidSheetLook shown = BidSheetLook::of(c.look);
        EXPECT_EQ(shown.look, c.look);
        EXPECT_EQ(shown.themed, c.themed);
        EXPECT_EQ(shown.cards, c.cards);
        EXPECT_EQ(shown.settingsPane, c.settingsPane);
        EXPECT_EQ(shown.previewHead, c.previewHead);
        EXPECT_EQ(shown.capsuleButtons, c.capsuleButtons);
        EXPECT_EQ(shown.pageMargin, 20);
        EXPECT_EQ(shown.pageSpacing, 14);
        EXPECT_EQ(shown.headerSpacing, c.headerSpacing);
        EXPECT_EQ(shown.titleSize, c.titleSize);
        EXPECT_EQ(shown.titleWeight, c.titleWeight);
        EXPECT_EQ(shown.sentenceMinHeight, c.sentenceMinHeight);
        EXPECT_EQ(shown.capTagSize, c.capTagSize);
        EXPECT_EQ(shown.limits.ceilingWidth, c.ceilingWidth);
        EXPECT_EQ(shown.limits.increaseWidth, c.increaseWidth);
        EXPECT_EQ(shown.limits.labelSpacing, c.labelSpacing);
        EXPECT_EQ(shown.limits.currencySize.has_value(), c.look == AppLook::bold);
    }
}

TEST(BidSheetLookTest, RaiseSettingsFramesGroupsAndCellsPerLook) {
    using Frame = RaiseSettingsLook::Frame;
    struct Case {
        AppLook look;
        Frame frame;
        std::vector<std::size_t> groupSizes;
        bool stepButtons;
        const char* stepText;  // the step's prefix and suffix around "10"
        const char* increaseTitle;
        bool skipDetailNamesSwitch;
        const char* noneFound;
        int cellMarginX;
        int cellSpacing;
        int cellMinHeight;
        int wrapWidth;
        int currencyGap;
    };
    const std::vector<Case> cases{
        {AppLook::classic, Frame::groupBoxes, {1, 2, 2}, false, "Raise by 10%", "", false, "", 0, 6, 0, 0, 6},
        {AppLook::calm, Frame::card, {2, 2, 1}, false, "10%", "At most per run", true, "", 14, 10, 58, 0, 4},
        {AppLook::bold, Frame::pane, {1, 4}, true, "+10%", "At most per run", false, "None found", 0, 6, 0, 214, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AppLooks::rawValue(c.look));
        const BidSheetLook shown = BidSheetLook::of(c.look);
        const RaiseSettingsLook& settings = shown.settings;
        EXPECT_EQ(settings.frame, c.frame);
        std::vector<std::size_t> sizes;
        std::vector<RaiseSetting> order;
        for (const RaiseSettingsLook::Group& group : settings.groups) {
            sizes.push_back(group.settings.size());
            order.insert(order.end(), group.settings.begin(), group.settings.end());
        }
        EXPECT_EQ(sizes, c.groupSizes);
        // Every setting shows once, in the order the keyboard goes through them.
        EXPECT_EQ(order, (std::vector<RaiseSetting>{RaiseSetting::step, RaiseSetting::ceiling, RaiseSetting::increase,
                                                    RaiseSetting::popularity, RaiseSetting::skip}));
        EXPECT_EQ(settings.stepButtons, c.stepButtons);
        EXPECT_EQ(std::string(settings.step.prefix) + "10" + settings.step.suffix, c.stepText);
        EXPECT_STREQ(settings.increase.title, c.increaseTitle);
        EXPECT_EQ(settings.skipDetailNamesSwitch, c.skipDetailNamesSwitch);
        EXPECT_STREQ(settings.noneFound, c.noneFound);
        EXPECT_EQ(settings.cellMarginX, c.cellMarginX);
        EXPECT_EQ(settings.cellSpacing, c.cellSpacing);
        EXPECT_EQ(settings.cellMinHeight, c.cellMinHeight);
        EXPECT_EQ(settings.wrapWidth, c.wrapWidth);
        EXPECT_EQ(shown.limits.currencyGap, c.currencyGap);
        // The platform's captions say more than the look's shorter ones.
        EXPECT_EQ(std::string(settings.ceilingCaption).find("no bid goes higher") != std::string::npos,
                  c.look == AppLook::classic);
    }
}

TEST(BidSheetLookTest, InksArePlatformColoursOnlyInTheClassicLook) {
    QWidget sheet;
    const BidSheetInks plain = BidSheetLook::of(AppLook::classic).inks(&sheet);
    EXPECT_EQ(plain.secondary, PlainColors::secondary(&sheet));
    EXPECT_EQ(plain.warn, PlainColors::orange());
    EXPECT_EQ(plain.bad, PlainColors::red());
    for (AppLook look : {AppLook::calm, AppLook::bold}) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        const LookTheme theme = AppLooks::theme(look, colorSchemeOf(sheet.palette()));
        const BidSheetInks inks = BidSheetLook::of(look).inks(&sheet);
        EXPECT_EQ(inks.secondary, theme.text2);
        EXPECT_EQ(inks.warn, theme.warn.text);
        EXPECT_EQ(inks.bad, theme.bad.text);
    }
}

// The one header takes its spacing, fonts and colours from the look value it is made with.
TEST(BidSheetLookTest, TheHeaderIsSetAsTheLookSays) {
    for (AppLook look : AppLooks::allCases()) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        const BidSheetLook shown = BidSheetLook::of(look);
        BidSheetHeader header(QStringLiteral("Raise bids"), QStringLiteral("Each bid goes up 10%."), true, shown);
        // As a sheet hands its look down to its parts.
        header.setLook(look);
        BidSheetChrome::handLookDown(&header, look);
        EXPECT_EQ(header.layout()->spacing(), shown.headerSpacing);
        QLabel* title = nullptr;
        QLabel* sentence = header.findChild<QLabel*>(QStringLiteral("headerSentence"));
        QLabel* testMode = nullptr;
        for (QLabel* label : header.findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Raise bids")) title = label;
            if (label->text() == WarnNote::testModeText()) testMode = label;
        }
        ASSERT_NE(title, nullptr);
        ASSERT_NE(sentence, nullptr);
        ASSERT_NE(testMode, nullptr);
        EXPECT_EQ(title->font().weight(), shown.titleWeight);
        EXPECT_EQ(sentence->minimumHeight(), shown.sentenceMinHeight);
        const BidSheetInks inks = shown.inks(&header);
        EXPECT_EQ(sentence->palette().color(QPalette::WindowText), inks.secondary);
        EXPECT_EQ(testMode->palette().color(QPalette::WindowText), inks.warn);
        EXPECT_EQ(testMode->font().weight(), shown.testModeWeight);
    }
}

}  // namespace
}  // namespace zentor
