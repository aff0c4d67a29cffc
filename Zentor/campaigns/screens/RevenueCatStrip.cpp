/*
 * Builds one row of icon, text and buttons according to a kind that is fixed at construction, and
 * paints the tinted background itself. The kind selects the symbol, the text, the buttons and the
 * colours through separate switches, so a new kind needs a case in each of them. Clicks are passed
 * on as signals and change nothing here. A change of look goes through lookChangedEvent(), which
 * recolours the icons and asks for a repaint.
 */
#include "Zentor/campaigns/screens/RevenueCatStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "Zentor/campaigns/filters/FilterBarStyle.h"
#include "Zentor/foundation/PlainToolTip.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

namespace {

// Replaces the colour's alpha instead of multiplying it, so a colour that was already translucent
// does not get fainter still.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

const char* symbolOf(RevenueCatStrip::Kind kind) {
    switch (kind) {
        case RevenueCatStrip::Kind::hint: return "chart.line.uptrend.xyaxis";
        case RevenueCatStrip::Kind::choice: return "arrow.triangle.branch";
        case RevenueCatStrip::Kind::setup: return "link.badge.plus";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "";
}

QString textOf(RevenueCatStrip::Kind kind) {
    switch (kind) {
        case RevenueCatStrip::Kind::hint:
            return QStringLiteral("Add RevenueCat to see trials, purchases and revenue here.");
        case RevenueCatStrip::Kind::choice:
            return QStringLiteral("Choose which RevenueCat project belongs to this app");
        case RevenueCatStrip::Kind::setup:
            return QStringLiteral("RevenueCat has revenue for this app but no Apple Ads campaign names yet.");
    }
    return {};
}

}  // namespace

// One failing condition is enough to hide the hint: with keysLoaded true and the other four false
// it shows, and turning any one of the five around hides it.
bool RevenueCatStrip::hintShows(bool keysLoaded, bool keychainLocked, bool signedIn, bool hasKeys, bool dismissed) {
    return keysLoaded && !keychainLocked && !signedIn && !hasKeys && !dismissed;
}

// `text` matters only for the classic hint, where its alpha becomes 0.1 * 0.5 = 0.05, about 13 of
// 255. The other cases take their colour from the system colours or the theme.
QColor RevenueCatStrip::fill(Kind kind, AppLook look, const LookTheme& theme, const QColor& text) {
    const bool classic = look == AppLook::classic;
    switch (kind) {
        // The faintest label colour at half strength.
        case Kind::hint: return classic ? withAlpha(text, 0.1 * 0.5) : theme.card;
        case Kind::choice: return classic ? withAlpha(PlainColors::orange(), 0.12) : theme.warn.soft;
        case Kind::setup: return classic ? withAlpha(PlainColors::blue(), 0.1) : theme.accentSoft;
    }
    return {};
}

// Which pointers are set depends on the kind: hint has settings_ and close_, choice only
// settings_, setup guide_ and settings_. The rest stay null, so callers of guideButton() and
// closeButton() must check.
RevenueCatStrip::RevenueCatStrip(Kind kind, QWidget* parent) : LookWidget(parent), kind_(kind) {
    row_ = new QHBoxLayout(this);
    row_->setSpacing(8);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("stripIcon"));
    row_->addWidget(icon_);
    text_ = stripText(textOf(kind), stripCalloutSize, this);
    text_->setObjectName(QStringLiteral("stripText"));
    row_->addWidget(text_, 0);

    // Appends to the row as it creates, so the order of the calls is the order on screen: in setup
    // the guide button stands left of the settings button.
    const auto button = [this](const QString& title, const char* name) {
        auto* made = new QPushButton(title, this);
        made->setObjectName(QString::fromLatin1(name));
        made->setFont(pixelFont(stripCalloutSize));
        row_->addWidget(made);
        return made;
    };
    if (kind == Kind::hint) {
        settings_ = button(QStringLiteral("Connect RevenueCat…"), "connectRevenueCat");
    } else {
        if (kind == Kind::setup) {
            guide_ = button(QStringLiteral("How to set it up…"), "howToSetUp");
            connect(guide_, &QPushButton::clicked, this, &RevenueCatStrip::guideRequested);
        }
        settings_ = button(QStringLiteral("Open RevenueCat settings"), "openRevenueCatSettings");
    }
    // Both branches above have set settings_, so one connection serves the three kinds.
    connect(settings_, &QPushButton::clicked, this, &RevenueCatStrip::settingsRequested);
    // Takes up the free width, which keeps the buttons beside the text and pushes a close button
    // added after it to the far edge.
    row_->addStretch(1);
    if (kind == Kind::hint) {
        close_ = new QToolButton(this);
        close_->setObjectName(QStringLiteral("hideHint"));
        close_->setAutoRaise(true);
        close_->setToolTip(plainToolTip(QStringLiteral("Hide this hint")));
        close_->setAccessibleName(QStringLiteral("Hide this hint"));
        connect(close_, &QToolButton::clicked, this, &RevenueCatStrip::dismissed);
        row_->addWidget(close_);
    }
    // Comes after the close button is made, since the icons get their symbols here and a null
    // close_ would be skipped.
    lookChangedEvent();
}

// Look, theme and palette are read at paint time, so no fill colour is stored that could go stale.
void RevenueCatStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), fill(kind_, look(), theme(), palette().color(QPalette::WindowText)));
}

void RevenueCatStrip::lookChangedEvent() {
    const int horizontal = filterBarPadding(look());
    row_->setContentsMargins(horizontal, 6, horizontal, 6);
    const bool classic = look() == AppLook::classic;
    QColor tint;
    switch (kind_) {
        case Kind::hint: tint = PlainColors::secondary(this); break;
        case Kind::choice: tint = classic ? PlainColors::orange() : theme().warn.text; break;
        case Kind::setup: tint = classic ? PlainColors::blue() : theme().accent; break;
    }
    Symbols::apply(icon_, symbolOf(kind_), stripCalloutSize + 2, tint);
    if (close_) Symbols::apply(close_, "xmark", PlainColors::secondary(this));
    // The background depends on the look but is painted by hand, so it needs an explicit repaint.
    update();
}

}  // namespace zentor
