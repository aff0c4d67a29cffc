#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include "Zentor/look/AppLook.h"
#include "Zentor/look/PlainColors.h"

#include <optional>
#include <vector>

namespace zentor {

// The colours a sheet's texts take beside the window text: the platform's in the classic look,
// the look's tones in the others.
struct BidSheetInks {
    QColor secondary;
    QColor warn;
    QColor bad;
};

// One of the raise settings, in the order they are made and tabbed through.
enum class RaiseSetting { step, ceiling, increase, popularity, skip };

// The raise settings: the frame they sit in, how they group, the words around each one and
// the room of a cell whose labels sit beside its control.
struct RaiseSettingsLook {
    // Group boxes side by side; a card with a row of cells per group, hairlines between; or a
    // pane of their own beside the preview, under the title and over the sentence.
    enum class Frame { groupBoxes, card, pane };
    Frame frame = Frame::groupBoxes;
    struct Group {
        const char* title = "";
        std::vector<RaiseSetting> settings;
    };
    std::vector<Group> groups{{"How much", {RaiseSetting::step}},
                              {"Limits", {RaiseSetting::ceiling, RaiseSetting::increase}},
                              {"Which keywords", {RaiseSetting::popularity, RaiseSetting::skip}}};
    // The step as a large figure between round minus and plus buttons, on a card of its own;
    // else a number field as the others are.
    bool stepButtons = false;

    // A setting's words: its title, the caption under it, and the texts around its number.
    struct Words {
        const char* title = "";
        const char* caption = "";
        const char* prefix = "";
        const char* suffix = "";
    };
    Words step{"", "Each bid goes up by this much.", "Raise by ", "%"};
    Words increase{"", "A single run never raises a bid by more than this.", "At most +", "% per run"};
    Words popularity{"", "Apple's search popularity from 1 to 5; 5 = most searched.", "Min popularity ", ""};
    Words skip;
    // Under "Never above" while the ceiling reads as a number.
    const char* ceilingCaption = "Optional ceiling: no bid goes higher than this. Leave empty for none.";
    // The count of lately raised keywords found names the switch and stands as the cell's
    // title; else it stands apart, reading `noneFound` when there is none.
    bool skipDetailNamesSwitch = false;
    const char* noneFound = "";

    // A cell with its labels beside the control: its margins, the gap to the control and its
    // least height; where set, the width its texts wrap within.
    int cellMarginX = 0;
    int cellMarginY = 0;
    int cellSpacing = 6;
    int cellMinHeight = 0;
    int wrapWidth = 0;
};

// What a bid sheet's look changes in its one widget tree: which parts show, whether they sit
// on cards, their spacings and fonts. Made from the look; the sheets and their parts read it
// rather than asking which look they are in.
struct BidSheetLook {
    AppLook look = AppLook::classic;
    // The look's own parts and colours; else the platform's controls and colours.
    bool themed = false;
    // The controls and the preview sit on cards with a list of lines; else in group boxes
    // over a table.
    bool cards = false;
    // The raise settings in a pane of their own beside the preview, with the summary figures
    // over it; else one column under the header.
    bool settingsPane = false;
    // Column titles over the preview list; the raise list then shows its "Limit" column only
    // when a row was held back.
    bool previewHead = false;
    // The footer buttons as capsules.
    bool capsuleButtons = false;

    // The page around the content.
    int pageMargin = 20;
    int pageSpacing = 14;

    // The header: title, sentence and the test-mode line.
    int headerSpacing = 8;
    double titleSize = 17;
    QFont::Weight titleWeight = QFont::DemiBold;
    double sentenceSize = 12;
    int sentenceMinHeight = 0;  // 0: the sentence keeps its natural height
    double testModeSize = 12;
    QFont::Weight testModeWeight = QFont::Normal;

    // The cap tag's text.
    double capTagSize = 10;

    // The raise limits beside their controls, on the calm card or in the bold pane.
    struct Limits {
        int labelSpacing = 2;
        QFont::Weight titleWeight = QFont::Medium;
        double subtitleSize = 11;
        int ceilingWidth = 84;
        std::optional<double> currencySize;
        int currencyGap = 4;
        int increaseWidth = 46;
        int popularitySpacing = 6;
        int popularityWidth = 18;
    } limits;

    RaiseSettingsLook settings;

    static BidSheetLook of(AppLook look);

    // The look's theme in the scheme of `widget`'s palette; the classic look borrows calm's
    // for the few themed touches it has.
    LookTheme theme(const QWidget* widget) const {
        return AppLooks::theme(themed ? look : AppLook::calm, colorSchemeOf(widget->palette()));
    }
    BidSheetInks inks(const QWidget* widget) const {
        if (!themed) return {PlainColors::secondary(widget), PlainColors::orange(), PlainColors::red()};
        const LookTheme palette = theme(widget);
        return {palette.text2, palette.warn.text, palette.bad.text};
    }
};

inline BidSheetLook BidSheetLook::of(AppLook look) {
    BidSheetLook shown;
    shown.look = look;
    if (look == AppLook::classic) {
        // The platform's ceiling field, its currency at the row's spacing.
        shown.limits.ceilingWidth = 90;
        shown.limits.currencyGap = 6;
        return shown;
    }
    shown.themed = true;
    shown.cards = true;
    shown.headerSpacing = 6;
    shown.sentenceSize = 12.5;
    shown.sentenceMinHeight = 34;
    shown.testModeSize = 12.5;
    shown.testModeWeight = QFont::Medium;
    shown.capTagSize = 10.5;
    if (look == AppLook::calm) {
        shown.previewHead = true;
        RaiseSettingsLook& settings = shown.settings;
        settings.frame = RaiseSettingsLook::Frame::card;
        settings.groups = {{"", {RaiseSetting::step, RaiseSetting::ceiling}},
                           {"", {RaiseSetting::increase, RaiseSetting::popularity}},
                           {"", {RaiseSetting::skip}}};
        settings.step = {"Raise each bid by", "Each bid goes up by this much.", "", "%"};
        settings.increase = {"At most per run", "One run never raises a bid by more than this.", "+", "%"};
        settings.popularity = {"Minimum popularity", "Apple's search popularity, 1 to 5. 5 is the most searched."};
        settings.skip = {"", "Rank and share need a few days to show a raise."};
        settings.ceilingCaption = "Optional ceiling. Leave empty for none.";
        settings.skipDetailNamesSwitch = true;
        settings.cellMarginX = 14;
        settings.cellMarginY = 10;
        settings.cellSpacing = 10;
        settings.cellMinHeight = 58;
        return shown;
    }
    shown.settingsPane = true;
    shown.capsuleButtons = true;
    shown.titleSize = 18;
    shown.titleWeight = QFont::Bold;
    shown.limits = Limits{1, QFont::DemiBold, 10.5, 62, 11, 4, 30, 4, 12};
    RaiseSettingsLook& settings = shown.settings;
    settings.frame = RaiseSettingsLook::Frame::pane;
    settings.groups = {
        {"", {RaiseSetting::step}},
        {"", {RaiseSetting::ceiling, RaiseSetting::increase, RaiseSetting::popularity, RaiseSetting::skip}}};
    settings.stepButtons = true;
    settings.step = {"Raise each bid by", "", "+", "%"};
    settings.increase = {"At most per run", "Safety limit for one run", "+", "%"};
    settings.popularity = {"Minimum popularity", "1 to 5, 5 = most searched"};
    settings.ceilingCaption = "Optional ceiling. Leave empty for none.";
    settings.noneFound = "None found";
    settings.wrapWidth = 214;
    return shown;
}

}  // namespace zentor
