/*
 * Offers the controls that decide which keywords are shown and sends each choice to the session's
 * parameters or state. Nothing is stored here: the session's signals lead back to the follow
 * methods, which set the controls with their own signals blocked, so that showing a value does not
 * write it again. Whatever changes a width or a visibility ends in chooseVariant(), which decides
 * whether the range text has room. The look picks between the sort menu and the raise button, and
 * a popover explains the verdicts.
 */
#include "Zentor/rank/RankFilterBar.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/foundation/LiteralTitle.h"
#include "Zentor/look/CalmStyles.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/FittedPicker.h"
#include "Zentor/look/widgets/SplitRowLayout.h"
#include "Zentor/rank/RaiseAllBehind.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionRows.h"
#include "ZentorCore/rank/BoldCardText.h"
#include "ZentorCore/rank/FilterBarNote.h"
#include "ZentorCore/rank/RankSortMenu.h"

namespace zentor {

namespace {

// The day counts offered in the range picker; followParameters() makes the labels, as those come
// from the session's parameters.
constexpr std::int64_t filterBarRangeDays[] = {7, 14, 30};
// Also goes into the gap below, which comes to 8 + 2 * 8 = 24.
constexpr int filterBarSpacing = 8;
// The flexible space of at least 8 points between the controls and the notes and buttons
// that keep to the right, with the spacing on both its sides.
constexpr int filterBarGap = 8 + 2 * filterBarSpacing;

// Each entry becomes a label of its own in the popover. The last two string pieces have no comma
// between them and so form one paragraph.
const char* const filterBarInfoParagraphs[] = {
    "Behind: another app ranks above you for this search term.",
    "Low share: you hold the target rank but win only a small part of the impressions.",
    "Leading: you hold the target rank with a good share.",
    "Too few impressions: Apple only ranks search terms with 10 or more impressions in the period, so there is no "
    "rank to show.",
};

// The label is read out by assistive tools and not drawn; the choice itself is the visible text.
// The parent owns the picker.
QComboBox* filterBarPicker(const char* name, const char* label, QWidget* parent) {
    auto* picker = new FittedPicker(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setAccessibleName(QString::fromLatin1(label));
    picker->setAttribute(Qt::WA_MacSmallSize);
    return picker;
}

// Puts the items' texts and values into a picker without telling its listeners.
void fillFilterBarPicker(QComboBox* picker, const std::vector<std::pair<QString, QVariant>>& items) {
    // Blocked because clearing and filling move the current index, and the listeners would take
    // that for a choice by the user.
    const QSignalBlocker quiet(picker);
    bool same = picker->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < picker->count(); ++i)
        same = picker->itemText(i) == items[i].first && picker->itemData(i) == items[i].second;
    // An unchanged list is left alone, which keeps its current item. After a real refill the first
    // item is current, so callers have to select the session's value again.
    if (same) return;
    picker->clear();
    for (const auto& [text, value] : items) picker->addItem(text, value);
}

// Shows a value without reporting it as a choice. An invalid value stands for the first item, and
// so does one that is not in the list. Values are compared as text without regard to case, so the
// number 14 finds the item that holds 14.
void selectFilterBarValue(QComboBox* picker, const QVariant& value) {
    const QSignalBlocker quiet(picker);
    const int index = value.isValid() ? picker->findData(value, Qt::UserRole, Qt::MatchFixedString) : 0;
    picker->setCurrentIndex(index < 0 ? 0 : index);
    // The picker is as wide as its choice, and the quiet change does not tell the layout.
    picker->updateGeometry();
}

// Tool buttons draw their text in the button-text colour.
void setFilterBarButtonColor(QWidget* button, const QColor& color) {
    // The palette is read after this call, so that the colour set here is kept when the
    // button-text colour is added.
    setTextColor(button, color);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
}

}  // namespace

// Builds the controls, then connects them, and last fills them from the session. The period and
// slot items are added before the connections exist, so adding them reports nothing.
RankFilterBar::RankFilterBar(const KeywordScreenParts& session, QWidget* parent)
    : LookWidget(parent), session_(session) {
    setObjectName(QStringLiteral("rankFilterBar"));
    // Its height follows its width (a narrow bar takes a second line), so it must not be held
    // to the height of one line.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Takes two groups: the controls from the left, and the notes and buttons that keep to the
    // right.
    row_ = new SplitRowLayout(filterBarSpacing, filterBarGap, this);

    period_ = filterBarPicker("periodPicker", "Period", this);
    period_->setToolTip(QStringLiteral("Weekly uses Sunday to Saturday weeks; daily uses single days."));
    for (Period period : allPeriods())
        period_->addItem(QString::fromStdString(rawValue(period)), QString::fromStdString(rawValue(period)));
    // Left empty here; followParameters() fills it, since its labels may change with the
    // parameters.
    range_ = filterBarPicker("rangePicker", "Range", this);
    slot_ = filterBarPicker("slotPicker", "Slot", this);
    slot_->setToolTip(
        QStringLiteral("First position counts only the top ad spot; all positions counts every ad spot."));
    for (Slot slot : allSlots())
        slot_->addItem(QString::fromStdString(rawValue(slot)), QString::fromStdString(rawValue(slot)));
    // Left empty here; followCountries() fills it from the visible statuses.
    country_ = filterBarPicker("countryPicker", "Country", this);

    paused_ = new QToolButton(this);
    paused_->setObjectName(QStringLiteral("includePaused"));
    paused_->setText(QStringLiteral("Include paused"));
    paused_->setCheckable(true);
    paused_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    paused_->setToolTip(QStringLiteral("Include campaigns that are paused or not running"));
    Symbols::apply(paused_, "pause.circle");

    sort_ = new QToolButton(this);
    sort_->setObjectName(QStringLiteral("sortMenu"));
    sort_->setText(QStringLiteral("Sort"));
    sort_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sort_->setPopupMode(QToolButton::InstantPopup);
    sort_->setToolTip(QStringLiteral("Choose what the keywords are sorted by; pick the same one again to reverse it"));
    Symbols::apply(sort_, "arrow.up.arrow.down");
    auto* menu = new QMenu(sort_);
    for (KeywordSortKey key : RankSortMenu::items()) {
        QAction* item = menu->addAction(literalTitle(title(key)));
        // followSort() reads the key back from here to find the item to tick.
        item->setData(static_cast<int>(key));
        // The order is read when the item is picked, so a header click or an earlier pick is taken
        // into account.
        connect(item, &QAction::triggered, this, [this, key] {
            session_.state->setSortOrder(RankSortMenu::pickSort(key, session_.state->sortOrder()));
        });
    }
    sort_->setMenu(menu);
    sort_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // A note with an icon rather than a control: it takes no focus, and no click is connected.
    searchNote_ = new QToolButton(this);
    searchNote_->setObjectName(QStringLiteral("searchNote"));
    searchNote_->setText(QString::fromLatin1(FilterBarText::searchingTitle));
    searchNote_->setToolTip(QString::fromLatin1(FilterBarText::searchingHelp));
    searchNote_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    searchNote_->setAutoRaise(true);
    searchNote_->setFocusPolicy(Qt::NoFocus);
    searchNote_->setFont(pixelFont(12));

    showAll_ = new QToolButton(this);
    showAll_->setObjectName(QStringLiteral("showAll"));
    showAll_->setText(QString::fromLatin1(FilterBarText::showAllTitle));
    showAll_->setToolTip(QString::fromLatin1(FilterBarText::showAllHelp));
    showAll_->setAutoRaise(true);
    showAll_->setFont(pixelFont(12, QFont::DemiBold));
    showAll_->setCursor(Qt::PointingHandCursor);

    info_ = new QToolButton(this);
    info_->setObjectName(QStringLiteral("verdictInfo"));
    info_->setAutoRaise(true);
    info_->setToolTip(QStringLiteral("What do these mean?"));
    info_->setAccessibleName(QStringLiteral("What do these mean?"));

    rangeText_ = plainLabel(QString(), this);
    rangeText_->setObjectName(QStringLiteral("rangeText"));
    rangeText_->setFont(pixelFont(11));
    // Fixed in width, so that the label takes just its size hint, the figure idealWidth() reckons
    // with.
    rangeText_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    raiseBehind_ = new QPushButton(QStringLiteral("Raise Behind\u2026"), this);
    raiseBehind_->setObjectName(QStringLiteral("raiseBehind"));
    raiseBehind_->setToolTip(QString::fromUtf8(BoldCardText::raiseBehindHelp));

    row_->addWidget(period_);
    row_->addWidget(range_);
    row_->addWidget(slot_);
    row_->addWidget(country_);
    row_->addWidget(paused_);
    row_->addWidget(sort_);
    row_->addTrailingWidget(searchNote_);
    row_->addTrailingWidget(showAll_);
    row_->addTrailingWidget(info_);
    row_->addTrailingWidget(rangeText_);
    row_->addTrailingWidget(raiseBehind_);

    // Connected after the items were added, or the first of them would have been sent to the
    // session as a choice. A text that names no period is ignored.
    connect(period_, &QComboBox::currentIndexChanged, this, [this] {
        if (auto period = periodFromRawValue(period_->currentData().toString().toStdString()))
            session_.parameters->setPeriod(*period);
    });
    connect(range_, &QComboBox::currentIndexChanged, this,
            [this] { session_.parameters->setRangeDays(range_->currentData().toLongLong()); });
    connect(slot_, &QComboBox::currentIndexChanged, this, [this] {
        if (auto slot = slotFromRawValue(slot_->currentData().toString().toStdString()))
            session_.parameters->setSlot(*slot);
    });
    // The item for all countries carries no value, which clears the filter's country. The filter
    // is copied and set whole, so the search and the verdict kinds stay as they were.
    connect(country_, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant code = country_->currentData();
        KeywordFilter filter = session_.state->filter();
        filter.country = code.isValid() ? std::optional(code.toString().toStdString()) : std::nullopt;
        session_.state->setFilter(std::move(filter));
    });
    connect(paused_, &QToolButton::toggled, this, [this](bool on) { session_.parameters->setIncludePaused(on); });
    // Switches every verdict kind on again and leaves the country and the search alone.
    connect(showAll_, &QToolButton::clicked, this, [this] {
        KeywordFilter filter = session_.state->filter();
        filter.kinds = std::set<VerdictKind>(allVerdictKinds().begin(), allVerdictKinds().end());
        session_.state->setFilter(std::move(filter));
    });
    connect(info_, &QToolButton::clicked, this, &RankFilterBar::toggleInfo);
    // The statuses are read at the click, so the preview gets the rows as they are now.
    connect(raiseBehind_, &QPushButton::clicked, this,
            [this] { raiseAllBehind(session_.rows->visibleStatuses(), *session_.sheets); });

    // One slot serves all four, because the range labels come from the parameters too and setting
    // an unchanged control again does no harm.
    for (auto signal : {&RankParameters::periodChanged, &RankParameters::rangeDaysChanged, &RankParameters::slotChanged,
                        &RankParameters::includePausedChanged}) {
        connect(session_.parameters, signal, this, &RankFilterBar::followParameters);
    }
    // The countries offered are those of the visible statuses, which only the result and the
    // paused-campaign scope change.
    for (auto signal : {&RankRefresh::resultChanged, &RankRefresh::resultKeyChanged})
        connect(session_.rank, signal, this, &RankFilterBar::followCountries);
    // This signal also reaches followParameters(); here it renews the list of countries, there the
    // button's checked state.
    connect(session_.parameters, &RankParameters::includePausedChanged, this, &RankFilterBar::followCountries);
    connect(session_.rank, &RankRefresh::resultChanged, this, &RankFilterBar::followResult);
    connect(session_.state, &KeywordScreenState::filterChanged, this, &RankFilterBar::followFilter);
    connect(session_.state, &KeywordScreenState::sortOrderChanged, this, &RankFilterBar::followSort);
    connect(session_.rows, &SessionRows::rowsChanged, this, &RankFilterBar::followCounts);

    // Applies the present state once, as the signals tell only of later changes. followResult()
    // comes last: it sets the range text and then chooses with the other controls' visibility
    // already settled.
    followParameters();
    followCountries();
    followFilter();
    followSort();
    followCounts();
    restyle();
    followResult();
}

QFrame* RankFilterBar::infoPopover() const { return popover_; }

// The popover is null until it is first opened, and afterwards it is hidden rather than deleted.
bool RankFilterBar::showsInfo() const { return popover_ && popover_->isVisible(); }

// Asks for the label's own hidden flag. isVisible() would also be false while the window is not
// yet shown, and idealWidth() would then add the label's width a second time.
bool RankFilterBar::showsRange() const { return !rangeText_->isHidden(); }

QSize RankFilterBar::minimumSizeHint() const {
    // The row may be compressed sideways; the window's minimum width is not the bar's to set.
    return {0, QWidget::minimumSizeHint().height()};
}

// The width for one line, with or without the range text, whatever is showing now. The row's width
// includes the label only while it shows, so the difference is added or taken away: with a row of
// 600 and a label of 120, asking for the range gives 600 + 120 + 8 = 728, and once the label
// shows, asking without it gives 728 - 128 = 600. Without a result the range never counts.
int RankFilterBar::idealWidth(bool withRange) const {
    int width = row_->oneLineWidth();
    const bool counted = withRange && session_.rank->result() != nullptr;
    if (counted != showsRange()) width += (counted ? 1 : -1) * (rangeText_->sizeHint().width() + filterBarSpacing);
    return width;
}

void RankFilterBar::resizeEvent(QResizeEvent* event) {
    LookWidget::resizeEvent(event);
    chooseVariant();
}

// Look and theme are read afresh on showing, so that the bar does not appear with colours from
// before.
void RankFilterBar::showEvent(QShowEvent* event) {
    LookWidget::showEvent(event);
    restyle();
}

// With an ideal width of 728 the text shows at 728 and is hidden at 727. The row wraps on its own;
// only the range text is dropped to save room.
void RankFilterBar::chooseVariant() {
    // Decided from the ideal widths alone, so showing or hiding the text cannot feed back into
    // the choice.
    const bool wide = session_.rank->result() != nullptr && idealWidth(true) <= width();
    rangeText_->setVisible(wide);
}

// Copies the session's parameters into the controls. The range items come before the selection,
// since a refill makes the first item current.
void RankFilterBar::followParameters() {
    std::vector<std::pair<QString, QVariant>> ranges;
    for (std::int64_t days : filterBarRangeDays)
        ranges.emplace_back(QString::fromStdString(session_.parameters->rangeLabel(days)),
                            QVariant::fromValue<qlonglong>(days));
    fillFilterBarPicker(range_, ranges);
    selectFilterBarValue(period_, QString::fromStdString(rawValue(session_.parameters->period())));
    selectFilterBarValue(range_, QVariant::fromValue<qlonglong>(session_.parameters->rangeDays()));
    selectFilterBarValue(slot_, QString::fromStdString(rawValue(session_.parameters->slot())));
    // Blocks the toggled signal, which would send the same value back to the parameters.
    const QSignalBlocker quiet(paused_);
    paused_->setChecked(session_.parameters->includePaused());
    chooseVariant();
}

// The first item has an invalid value, the one selectFilterBarValue() and the country handler take
// for no country.
void RankFilterBar::followCountries() {
    std::vector<std::pair<QString, QVariant>> items{{QStringLiteral("All countries"), QVariant()}};
    for (const std::string& code : KeywordFilter::countries(session_.rows->visibleStatuses()))
        items.emplace_back(QString::fromStdString(code), QString::fromStdString(code));
    fillFilterBarPicker(country_, items);
    // The refill may have dropped the choice, so the filter's country is selected again.
    followFilter();
}

void RankFilterBar::followFilter() {
    const KeywordFilter& filter = session_.state->filter();
    selectFilterBarValue(country_, filter.country ? QVariant(QString::fromStdString(*filter.country)) : QVariant());
    // The note has one value at a time, so the search note and the button for showing all are not
    // seen together.
    const FilterBarNote note = FilterBarText::note(filter);
    searchNote_->setVisible(note == FilterBarNote::searching);
    showAll_->setVisible(note == FilterBarNote::showAll);
    // Both of these take room in the row, so the range text is judged again after them.
    chooseVariant();
}

// Ticks the items the present order marks as current and clears the others. The icon's visibility
// is set for each item, because a platform may leave icons out of menus by default.
void RankFilterBar::followSort() {
    const KeywordSortOrder& order = session_.state->sortOrder();
    for (QAction* item : sort_->menu()->actions()) {
        const auto key = static_cast<KeywordSortKey>(item->data().toInt());
        const bool current = RankSortMenu::isCurrent(order, key);
        item->setIcon(current ? Symbols::icon("checkmark") : QIcon());
        item->setIconVisibleInMenu(current);
        item->setProperty(Symbols::property, current ? QStringLiteral("checkmark") : QString());
    }
}

void RankFilterBar::followCounts() {
    // Disabled by the behind count under the current country and search, although the
    // preview then takes every visible keyword that is behind.
    raiseBehind_->setEnabled(session_.rows->verdictCounts().behind > 0);
}

// The text is set before the choice, because its size hint is part of the ideal width. Without a
// result it is empty and the label is hidden.
void RankFilterBar::followResult() {
    const auto& result = session_.rank->result();
    rangeText_->setText(result ? QString::fromStdString(FilterBarText::rangeText(result->range)) : QString());
    chooseVariant();
}

void RankFilterBar::lookChangedEvent() { restyle(); }

// Reads the look and theme anew and restyles what depends on them, so it may be called at any time
// and repeatedly.
void RankFilterBar::restyle() {
    const AppLook current = look();
    const LookTheme colors = theme();
    // The calm table sorts by header clicks and the bold cards have a raise action of their own,
    // so each look shows just the control it lacks elsewhere.
    sort_->setVisible(current == AppLook::bold);
    raiseBehind_->setVisible(current == AppLook::calm);
    Symbols::apply(info_, "info.circle", colors.text2);
    Symbols::apply(searchNote_, "magnifyingglass", colors.text2);
    setFilterBarButtonColor(searchNote_, colors.text2);
    setTextColor(rangeText_, colors.text2);
    setFilterBarButtonColor(showAll_, colors.accent);
    CalmPrimaryStyle::apply(raiseBehind_, colors, current);
    // White on the accent, as the button's title.
    Symbols::apply(raiseBehind_, "arrow.up", Qt::white);
    // The third colour is used twice, for the text and the border of a checked button. HexArgb
    // writes the alpha value as well, so translucent theme colours stay translucent in the style
    // sheet.
    const QString capsule = colors.capsuleControls
                                ? QStringLiteral(
                                      "QToolButton { border: 1px solid %1; border-radius: 10px; padding: 2px 10px; }"
                                      "QToolButton:checked { background: %2; color: %3; border-color: %3; }")
                                      .arg(colors.cardBorder.name(QColor::HexArgb),
                                           colors.accentSoft.name(QColor::HexArgb), colors.accent.name(QColor::HexArgb))
                                : QString();
    // Set even when there is no capsule, which removes the one a former theme may have left.
    paused_->setStyleSheet(capsule);
    // The menu's arrow sits at the capsule's right end, centred, rather than in its corner.
    sort_->setStyleSheet(capsule.isEmpty()
                             ? capsule
                             : capsule + QStringLiteral("QToolButton { padding-right: 20px; }"
                                                        "QToolButton::menu-indicator { subcontrol-origin: padding;"
                                                        " subcontrol-position: right center; right: 6px; }"));
    // Padding and visibility have changed the row's ideal width, so the range text is judged again
    // at the end.
    chooseVariant();
}

// Closes the popover if it shows; otherwise builds it on first use, places it anew and shows it.
// Later openings use the same frame, which the bar owns.
void RankFilterBar::toggleInfo() {
    if (popover_ && popover_->isVisible()) {
        popover_->close();
        return;
    }
    if (!popover_) {
        // As a popup window it closes by itself on a click outside it.
        popover_ = new QFrame(this, Qt::Popup);
        popover_->setObjectName(QStringLiteral("verdictInfoPopover"));
        popover_->setFrameShape(QFrame::StyledPanel);
        // The click that closes the popover on its button must not open it again.
        popover_->setAttribute(Qt::WA_NoMouseReplay);
        auto* column = new QVBoxLayout(popover_);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(6);
        for (const char* paragraph : filterBarInfoParagraphs) {
            QLabel* label = plainLabel(QString::fromLatin1(paragraph), popover_);
            label->setWordWrap(true);
            // Wrapped text has no definite height without a width; fixing it lets adjustSize()
            // find the popover's height.
            label->setFixedWidth(340);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setFont(pixelFont(12));
            column->addWidget(label);
        }
    }
    // Has to come before the placing, which works with the popover's width and height.
    popover_->adjustSize();
    // Above the button, its arrow edge at the bottom; below it where the screen has no room.
    const QPoint buttonTop = info_->mapToGlobal(QPoint(info_->width() / 2, 0));
    // Centred on the button with 4 points between them. For a button centre at x 500 and top at y
    // 300, a popover of 368 by 200 goes to x 500 - 184 = 316 and y 300 - 200 - 4 = 96. If the
    // screen's free area starts at 100, that is too high, and with a button 20 high it goes to y
    // 320 + 4 = 324 instead.
    QPoint at(buttonTop.x() - popover_->width() / 2, buttonTop.y() - popover_->height() - 4);
    if (const QScreen* screen = info_->screen(); screen && at.y() < screen->availableGeometry().top())
        at.setY(info_->mapToGlobal(QPoint(0, info_->height())).y() + 4);
    popover_->move(at);
    popover_->show();
}

}  // namespace zentor
