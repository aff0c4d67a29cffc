/*
 * Shows the choices for one app as clickable rows and writes the marked one to the catalog on
 * Save. The mark lives in selection_ and not in the row buttons, because the search, the directory
 * and the name mask each cause the buttons to be thrown away and built again. refresh updates the
 * header and then calls rebuildRows; typing in the search calls rebuildRows alone. Until Save,
 * clicks change only selection_ and the checkmarks.
 */
#include "Zentor/revenuecat/MappingSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/AppIconView.h"
#include "Zentor/look/CalmStyles.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/revenuecat/RevenueCatSheet.h"
#include "Zentor/revenuecat/model/RevenueCatCatalog.h"

namespace zentor {

namespace {

// One choice: title and subtitle, a checkmark and a soft fill while marked; the whole row
// is the button.
class ChoiceRow : public QPushButton {
public:
    // The button has no text of its own; its look comes from labels in a layout placed on it,
    // which is why the size hint and painting are replaced below.
    ChoiceRow(const MappingChoices::Row& row, const LookTheme& theme, QWidget* parent)
        : QPushButton(parent), fill_(theme.accentSoft) {
        setObjectName(QStringLiteral("mappingRow"));
        // The row's identity for rowButton and for the click handler, which see the rows as plain
        // push buttons.
        setProperty("value", QString::fromStdString(row.value));
        setFlat(true);
        // In a dialog a focused auto-default button takes Return. Turning that off leaves Return
        // to the Save button.
        setAutoDefault(false);
        setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(10, 7, 10, 7);
        line->setSpacing(10);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        QLabel* title = plainLabel(row.title, this);
        title->setObjectName(QStringLiteral("mappingRowTitle"));
        title->setFont(pixelFont(13, QFont::DemiBold));
        texts->addWidget(title);
        if (row.subtitle) {
            QLabel* subtitle = plainLabel(*row.subtitle, this);
            subtitle->setObjectName(QStringLiteral("mappingRowSubtitle"));
            subtitle->setFont(pixelFont(captionSize));
            setTextColor(subtitle, theme.text2);
            texts->addWidget(subtitle);
        }
        line->addLayout(texts, 1);
        check_ = new QLabel(this);
        check_->setObjectName(QStringLiteral("mappingRowCheck"));
        Symbols::apply(check_, "checkmark", 14, theme.accent);
        check_->setVisible(false);
        line->addWidget(check_);
        // The labels cover much of the button. Letting the mouse through sends clicks on the text
        // to the row itself.
        for (QLabel* label : findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
        setMinimumHeight(line->sizeHint().height());
    }

    // The hint of QPushButton counts its own text and icon, both empty here, so the layout has to
    // give the size.
    QSize sizeHint() const override { return layout()->sizeHint(); }

    void setMarked(bool marked) {
        marked_ = marked;
        check_->setVisible(marked);
        update();
    }

protected:
    // The base class is not called, so no native button frame is drawn and an unmarked row shows
    // only its labels.
    void paintEvent(QPaintEvent*) override {
        if (!marked_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill_);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    bool marked_ = false;
    QColor fill_;
    QLabel* check_ = nullptr;
};

}  // namespace

MappingSheet::MappingSheet(PromotedApp app, RevenueCatCatalog* catalog, NameMask* mask, AppIconSource* icons,
                           AppLook look, QWidget* parent)
    : RevenueCatSheet(look, QStringLiteral("mappingSheet"), 460, parent),
      app_(std::move(app)),
      catalog_(catalog),
      mask_(mask) {
    setWindowTitle(QStringLiteral("RevenueCat mapping"));
    const LookTheme colors = theme();
    const AppLook drawn = drawnLook();
    // The saved mapping is marked each time the sheet opens.
    selection_ = catalog_ ? MappingChoices::selection(catalog_->choice(app_.id)) : MappingChoices::automaticValue;

    QVBoxLayout* stack = column(14);
    auto* header = new QHBoxLayout();
    header->setSpacing(10);
    header->addWidget(new AppIconView(app_.icon, 36, this, icons));
    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    // The name and bundle labels start empty; refresh fills them at the end of the constructor and
    // again when names are hidden or shown.
    name_ = plainLabel(QString(), this);
    name_->setObjectName(QStringLiteral("mappingAppName"));
    name_->setFont(pixelFont(15, QFont::DemiBold));
    bundle_ = plainLabel(QString(), this);
    bundle_->setObjectName(QStringLiteral("mappingBundleId"));
    bundle_->setFont(pixelFont(captionSize));
    setTextColor(bundle_, colors.text2);
    names->addWidget(name_);
    names->addWidget(bundle_);
    header->addLayout(names, 1);
    stack->addLayout(header);

    stack->addWidget(
        noteLabel("Choose which RevenueCat app holds this app's purchases. Only App Store apps are listed.", 12.5,
                  colors.text2, this));

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("mappingSearch"));
    search_->setPlaceholderText(QStringLiteral("Search"));
    CalmInputStyle::apply(search_, colors, drawn);
    stack->addWidget(search_);
    // Each edit of the text builds the rows again. The mark survives because it is taken from
    // selection_.
    connect(search_, &QLineEdit::textChanged, this, &MappingSheet::rebuildRows);

    // The list on the theme's card with its border.
    auto* card = new RoundedBox(colors.card, colors.cardBorder, colors.cardRadius, this);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    QScrollArea* scroll = verticalScrollArea(card);
    scroll->viewport()->setAutoFillBackground(false);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    list_ = new QWidget();
    list_->setAutoFillBackground(false);
    listColumn_ = new QVBoxLayout(list_);
    listColumn_->setContentsMargins(4, 4, 4, 4);
    listColumn_->setSpacing(2);
    scroll->setWidget(list_);
    cardLayout->addWidget(scroll);
    // 320 high, less where the settings window is too short for the whole sheet.
    card->setMinimumHeight(160);
    card->setMaximumHeight(320);
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    stack->addWidget(card);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("mappingCancel"));
    cancel_->setAutoDefault(false);
    save_ = new QPushButton(QStringLiteral("Save"), this);
    save_->setObjectName(QStringLiteral("mappingSave"));
    // Return saves from the search field too, and Cancel gives up auto-default so that it does not
    // take over this role when focused.
    save_->setDefault(true);
    CalmPrimaryStyle::apply(save_, colors, drawn);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    stack->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, &MappingSheet::save);

    // The catalog and the mask may each be null. Both are held as QPointer, so they also become
    // null if the object is destroyed while the sheet is open.
    if (catalog_) connect(catalog_, &RevenueCatCatalog::directoryChanged, this, &MappingSheet::refresh);
    if (mask_) connect(mask_, &NameMask::enabledChanged, this, &MappingSheet::refresh);
    // Must come last: it uses the labels, the search field and the list column made above.
    refresh();
}

std::vector<std::string> MappingSheet::rowValues() const {
    std::vector<std::string> values;
    for (const MappingChoices::Row& row : rows_) values.push_back(row.value);
    return values;
}

// Only rows that pass the current search have a button, so a valid value can still give null.
QPushButton* MappingSheet::rowButton(const std::string& value) const {
    for (QPushButton* button : rowButtons_) {
        if (button->property("value").toString().toStdString() == value) return button;
    }
    return nullptr;
}

// Saves selection_ even when the search currently filters its row out. Without a catalog nothing
// is stored, but the sheet still closes as accepted.
void MappingSheet::save() {
    if (catalog_) catalog_->setChoice(MappingChoices::choice(selection_), app_.id);
    accept();
}

void MappingSheet::refresh() {
    const bool hidden = mask_ && mask_->enabled();
    name_->setText(QString::fromStdString(mask_ ? mask_->app(app_.id, app_.name) : app_.name));
    setTextColor(name_, hidden ? palette().color(QPalette::PlaceholderText) : palette().color(QPalette::WindowText));
    // An app without a bundle id hides the label, so that no empty line is left under the name.
    const auto bundle = mask_ ? app_.displayBundleId(*mask_) : app_.bundleId;
    bundle_->setText(QString::fromStdString(bundle.value_or("")));
    bundle_->setVisible(bundle.has_value());
    rebuildRows();
}

void MappingSheet::rebuildRows() {
    // Null while the catalog has no directory. That gives no candidates, and the list then offers
    // just its two fixed rows.
    const RevenueCatDirectory* directory = catalog_ && catalog_->directory() ? &*catalog_->directory() : nullptr;
    const std::vector<RevenueCatTarget> candidates = MappingChoices::candidates(directory);
    // Counts all candidates and not the matches, so typing cannot hide the field. With 12
    // candidates and one match the count is still 12, above the limit of 9.
    search_->setVisible(MappingChoices::showsSearch(candidates.size()));
    NameMask* mask = mask_.data();
    if (mask == nullptr) return;
    rows_ = MappingChoices::rows(candidates, search_->text().toStdString(), *mask);

    // The old buttons are hidden at once, so they do not show among the new ones, and deleted
    // later, so that one still handling an event is not destroyed under it. Deleting a layout item
    // below does not delete its widget.
    for (QPushButton* button : rowButtons_) {
        button->hide();
        button->deleteLater();
    }
    rowButtons_.clear();
    while (QLayoutItem* item = listColumn_->takeAt(0)) delete item;
    const LookTheme colors = theme();
    for (const MappingChoices::Row& row : rows_) {
        auto* button = new ChoiceRow(row, colors, list_);
        button->setMarked(row.value == selection_);
        // The handler keeps its own copy, because rows_ is replaced by the next rebuild.
        const std::string value = row.value;
        connect(button, &QPushButton::clicked, this, [this, value] {
            selection_ = value;
            // Goes through all rows so that the previous mark is cleared. The cast holds because
            // only ChoiceRow objects are put into rowButtons_.
            for (QPushButton* other : rowButtons_) {
                static_cast<ChoiceRow*>(other)->setMarked(other->property("value").toString().toStdString() == value);
            }
        });
        listColumn_->addWidget(button);
        rowButtons_.push_back(button);
    }
    // Keeps a short list at the top. The loop that empties the column removes the stretch too, so
    // it is added each time.
    listColumn_->addStretch(1);
}

}  // namespace zentor
