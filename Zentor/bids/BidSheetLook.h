#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include "Zentor/look/AppLook.h"
#include "Zentor/look/PlainColors.h"

#include <optional>

namespace zentor {

// The colours a sheet's texts take beside the window text: the platform's in the classic look,
// the look's tones in the others.
struct BidSheetInks {
    QColor secondary;
    QColor warn;
    QColor bad;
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
        int increaseWidth = 46;
        int popularitySpacing = 6;
        int popularityWidth = 18;
    } limits;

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
    if (look == AppLook::classic) return shown;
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
        return shown;
    }
    shown.settingsPane = true;
    shown.capsuleButtons = true;
    shown.titleSize = 18;
    shown.titleWeight = QFont::Bold;
    shown.limits = Limits{1, QFont::DemiBold, 10.5, 62, 11, 30, 4, 12};
    return shown;
}

}  // namespace zentor
