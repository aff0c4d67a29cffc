/*
 * Lets the user narrow the campaigns by country without keeping a selection of its own. A click
 * goes through select into the shared filters, and their change signal comes back through follow
 * and syncChecks to update the caption and the checkboxes. The countries on offer come from the
 * tree, whose new results rebuild the list. The popover is built at its first opening, and
 * buildPopover has to run before rebuildContent, which needs its layouts.
 */
#include "Zentor/campaigns/filters/CountryFilterButton.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/foundation/PlainToolTip.h"
#include "Zentor/foundation/PopoverPlacement.h"
#include "Zentor/look/CountryFlag.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "ZentorCore/drill/CountryFilterMenu.h"
#include "ZentorCore/drill/CountryFormat.h"

namespace zentor {

namespace {

constexpr int captionSpacing = 4;
constexpr int popoverWidth = 260;
constexpr int listMaxHeight = 280;

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

// The filters and the tree are held by reference, so both must outlive the button.
CountryFilterButton::CountryFilterButton(CampaignsFilters& filters, const CampaignsTree& tree, QWidget* parent,
                                         std::string localeId)
    : QToolButton(parent), filters_(filters), tree_(tree), localeId_(std::move(localeId)) {
    setObjectName(QStringLiteral("countryFilterButton"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The button's label is a row of its own: the globe, the caption and a small chevron.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(captionSpacing);
    glyph_ = new QLabel(this);
    Symbols::apply(glyph_, "globe", 14);
    caption_ = plainLabel(QString(), this);
    caption_->setObjectName(QStringLiteral("countryCaption"));
    chevron_ = new QLabel(this);
    Symbols::apply(chevron_, "chevron.down", 8, palette().color(QPalette::PlaceholderText));
    for (QLabel* part : {glyph_, caption_, chevron_}) {
        // Clicks and hovering over the labels must reach the button beneath them.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(part);
    }

    connect(this, &QToolButton::clicked, this, &CountryFilterButton::togglePopover);
    connect(&filters_, &CampaignsFilters::filtersChanged, this, [this] {
        follow();
        syncChecks();
    });
    connect(&tree_, &CampaignsTree::resultChanged, this, [this] {
        follow();
        // Before the first opening there is no list to rebuild; togglePopover fills it then.
        if (!popover_) return;
        rebuildContent();
        // New countries change its height; it stays below the button as it grows.
        if (popover_->isVisible()) popover_->adjustSize();
    });
    // No signal has come yet, so the first caption and enabled state are set by hand.
    follow();
}

QFrame* CountryFilterButton::popover() const { return popover_; }

QString CountryFilterButton::title() const { return caption_->text(); }

// The button has no text of its own, so QToolButton's hint knows nothing of the labels. The width
// comes from the row, and the height is the larger of the two: a row of 18 and a button of 22 give
// 22.
QSize CountryFilterButton::sizeHint() const {
    const QSize row = layout()->sizeHint();
    return {row.width(), std::max(row.height(), QToolButton::sizeHint().height())};
}

void CountryFilterButton::follow() {
    const std::set<std::string>& selected = filters_.filters().countries();
    caption_->setText(QString::fromStdString(CountryFormat::summary(selected, localeId_)));
    // Country names are outside text as far as markup goes.
    setToolTip(plainToolTip(QString::fromStdString(CountryFilterMenu::tooltip(selected, localeId_))));
    const bool any = !tree_.countries().empty();
    setEnabled(any);
    // With no countries left there is nothing to choose, and the disabled button could no longer
    // close its popover.
    if (!any && popover_) popover_->close();
    // The size policy is fixed, so the surrounding layout must ask for the new hint when the
    // caption gets longer or shorter.
    updateGeometry();
}

void CountryFilterButton::togglePopover() {
    if (popover_ && popover_->isVisible()) {
        popover_->close();
        return;
    }
    if (tree_.countries().empty()) return;
    if (!popover_) buildPopover();
    rebuildContent();
    // The content settles the size before the popover is placed and shown, so it does not jump
    // after it appears.
    popover_->adjustSize();
    placeBelow(popover_, this);
    popover_->show();
    if (search_) search_->setFocus();
}

void CountryFilterButton::buildPopover() {
    // The button owns the popover as its child, although Qt::Popup makes it a window of its own.
    popover_ = new QFrame(this, Qt::Popup);
    popover_->setObjectName(QStringLiteral("countryFilterPopover"));
    popover_->setFrameShape(QFrame::StyledPanel);
    // The click that closes the popover on its button must not open it again.
    popover_->setAttribute(Qt::WA_NoMouseReplay);
    popover_->setFixedWidth(popoverWidth);
    // The filter bar reflows as captions change: the popover goes where its button goes.
    keepPlacedBelow(popover_, this);
    auto* column = new QVBoxLayout(popover_);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);

    all_ = new QCheckBox(QString::fromLatin1(CountryFilterMenu::allTitle), popover_);
    all_->setObjectName(QStringLiteral("allCountries"));
    all_->setFont(pixelFont(13, QFont::DemiBold));
    // Either way it means every country; unchecking it while checked changes nothing.
    connect(all_, &QCheckBox::clicked, this, [this] {
        select({});
        // The click has already flipped the box. If the selection was empty before, the filters
        // may have nothing to announce, so the check is put back here.
        syncChecks();
    });
    column->addWidget(all_);
    column->addWidget(divider(popover_));

    auto* scroll = new QScrollArea(popover_);
    scroll->setObjectName(QStringLiteral("countryList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setMaximumHeight(listMaxHeight);
    auto* inner = new QWidget(scroll);
    list_ = new QVBoxLayout(inner);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(6);
    list_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(inner);
    column->addWidget(scroll);
    column->addWidget(divider(popover_));

    auto* buttons = new QHBoxLayout();
    selectAll_ = new QPushButton(QString::fromLatin1(CountryFilterMenu::selectAllTitle), popover_);
    clear_ = new QPushButton(QString::fromLatin1(CountryFilterMenu::clearTitle), popover_);
    for (QPushButton* button : {selectAll_, clear_}) {
        button->setAttribute(Qt::WA_MacSmallSize);
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Every country of the list, also those a search hides.
    connect(selectAll_, &QPushButton::clicked, this, [this] {
        const std::vector<std::string> countries = tree_.countries();
        // A full set is not the same as the empty one: "All countries" stays unchecked and "Clear"
        // is enabled, although both cover the whole list.
        select(std::set<std::string>(countries.begin(), countries.end()));
    });
    connect(clear_, &QPushButton::clicked, this, [this] { select({}); });
}

void CountryFilterButton::rebuildContent() {
    // The number of countries decides, not the number a search leaves, so typing cannot remove the
    // field.
    const bool wantsSearch = CountryFilterMenu::showsSearch(tree_.countries().size());
    if (wantsSearch && !search_) {
        search_ = new QLineEdit(popover_);
        search_->setObjectName(QStringLiteral("countrySearch"));
        search_->setPlaceholderText(QString::fromLatin1(CountryFilterMenu::searchPrompt));
        search_->setClearButtonEnabled(true);
        // The kept text goes in before the signal is connected, so it does not rebuild the list an
        // extra time.
        search_->setText(searchText_);
        connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
            searchText_ = text;
            rebuildList();
        });
        static_cast<QVBoxLayout*>(popover_->layout())->insertWidget(0, search_);
    } else if (!wantsSearch && search_) {
        // searchText_ survives the field and fills it again if the list grows back.
        delete search_;
        search_ = nullptr;
    }
    rebuildList();
}

void CountryFilterButton::rebuildList() {
    const std::vector<std::string> countries = tree_.countries();
    // Without a field the kept text must not filter, or countries would be hidden with no way to
    // see why.
    const std::string search = search_ ? searchText_.toStdString() : std::string();
    std::vector<std::string> shown = CountryFilterMenu::filtered(countries, search, localeId_);
    // Boxes are remade only when the shown codes change. The second test covers the first run with
    // no match: both lists are empty and therefore equal, yet the label still has to be made. Once
    // it exists, the same result changes nothing.
    if (shown != shownCountries_ || (boxes_.empty() && noMatch_ == nullptr)) {
        // Deleting a widget also takes it out of the layout.
        for (QCheckBox* box : boxes_) delete box;
        boxes_.clear();
        delete noMatch_;
        noMatch_ = nullptr;
        shownCountries_ = std::move(shown);
        QWidget* inner = list_->parentWidget();
        for (const std::string& code : shownCountries_) {
            auto* box = new QCheckBox(CountryFlag::label(code, localeId_, inner->font()), inner);
            box->setProperty("countryCode", QString::fromStdString(code));
            // The code is captured by value, because shownCountries_ is replaced at the next
            // rebuild.
            connect(box, &QCheckBox::toggled, this, [this, code](bool on) {
                // Starts from the whole selection, not from the boxes, so countries hidden by a
                // search stay selected: with DE chosen and hidden, checking FR gives DE and FR.
                std::set<std::string> selected = filters_.filters().countries();
                if (on)
                    selected.insert(code);
                else
                    selected.erase(code);
                // Removing the last code leaves the empty set: unchecking DE when it stands alone
                // brings back every country.
                select(std::move(selected));
            });
            list_->addWidget(box);
            boxes_.push_back(box);
        }
        if (shownCountries_.empty()) {
            noMatch_ = plainLabel(QString::fromLatin1(CountryFilterMenu::noMatch), inner);
            noMatch_->setObjectName(QStringLiteral("noMatch"));
            noMatch_->setForegroundRole(QPalette::PlaceholderText);
            list_->addWidget(noMatch_);
        }
    }
    // Needed even when the boxes were kept, and new boxes start unchecked whatever the selection
    // is.
    syncChecks();
}

void CountryFilterButton::syncChecks() {
    // The filters can change before the first opening, when all_ and clear_ are still null.
    if (!popover_) return;
    const std::set<std::string>& selected = filters_.filters().countries();
    {
        const QSignalBlocker quiet(all_);
        all_->setChecked(selected.empty());
    }
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // Setting a box would otherwise fire toggled, whose handler writes to the filters, and a
        // mere refresh would count as a choice.
        const QSignalBlocker quiet(boxes_[i]);
        // The boxes and shownCountries_ are filled in step by rebuildList, so one index serves
        // both.
        boxes_[i]->setChecked(selected.contains(shownCountries_[i]));
    }
    clear_->setEnabled(!selected.empty());
}

void CountryFilterButton::select(std::set<std::string> codes) {
    // The filters are replaced as a whole, so the status has to be carried over or choosing a
    // country would lose it.
    filters_.setFilters(DrillFilters(filters_.filters().status(), codes));
}

}  // namespace zentor
