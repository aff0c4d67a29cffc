/*
 * Builds the form for a new campaign with an optional first ad group, and feeds a review part that
 * previews the pasted keywords. Controls write their values into the model through edit, and the
 * country menu goes through addCountry. refill carries results the other way: invalid marks,
 * currencies, the status hint, keyword counts, and which parts are visible. The text fields take
 * their text from the state at build time and not in refill, so typing is not overwritten. The
 * constructor therefore needs a fixed order: model, form, review, then attach.
 */
#include "Zentor/creation/NewCampaignSheet.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateCurrencyField.h"
#include "Zentor/creation/CreateKeywordPreview.h"
#include "Zentor/creation/CreateListStats.h"
#include "Zentor/creation/CreateOptionalDate.h"
#include "Zentor/creation/CreatePasteBox.h"
#include "Zentor/creation/CreateRow.h"
#include "Zentor/creation/CreateSheetLists.h"
#include "Zentor/creation/CreateSheetParts.h"
#include "Zentor/creation/CreateStatusPicker.h"
#include "Zentor/creation/CreateTextField.h"
#include "Zentor/creation/model/CreateSupport.h"
#include "Zentor/creation/model/NewCampaignSheetModel.h"
#include "Zentor/foundation/LiteralTitle.h"
#include "Zentor/look/CountryFlag.h"
#include "ZentorCore/creation/CreateSheetChoice.h"

namespace zentor {

NewCampaignSheet::NewCampaignSheet(AppSession* session, NameMask* mask, QWidget* parent)
    : CreateSheet(session, mask, parent), model_(new NewCampaignSheetModel(session, this)) {
    setObjectName(QStringLiteral("newCampaignSheet"));
    QWidget* form = buildForm();
    // review_ is assigned inside the argument list, and arguments are evaluated before the called
    // body starts. So review_.preview, review_.stats and review_.statsCard are already set if
    // attach leads to a refill, just as the form's pointers are.
    attach(model_, QStringLiteral("New campaign"),
           QStringLiteral("Creates a campaign for this app. It is created paused, so nothing spends until you turn "
                          "it on in Apple Ads."),
           form, (review_ = makeListReview()).widget);
}

QWidget* NewCampaignSheet::buildForm() {
    auto* form = new QWidget(this);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    const NewCampaignState& state = model_->state();

    auto* first = new CreateCard({}, 8, form);
    // Here and in the callbacks below, the inner lambda borrows its value by reference, so edit
    // has to run it before returning.
    name_ = CreateSheetParts::textField(QStringLiteral("Spring Sale"), 320, state.name, form,
                                        [this](std::string text) { model_->edit([&](auto& s) { s.name = text; }); });
    first->column()->addWidget(new CreateRow(QStringLiteral("Name"), name_));

    countries_ =
        CreateSheetParts::textField(QStringLiteral("US, GB"), 220, state.countries, form,
                                    [this](std::string text) { model_->edit([&](auto& s) { s.countries = text; }); });
    addCountry_ = new QPushButton(QStringLiteral("Add"), form);
    // Keeps Return in a text field of a dialog from opening the country menu.
    addCountry_->setAutoDefault(false);
    countryMenu_ = new QMenu(addCountry_);
    addCountry_->setMenu(countryMenu_);
    // The menu is filled each time it opens, not here, so it lists the countries the session knows
    // at that moment.
    connect(countryMenu_, &QMenu::aboutToShow, this, &NewCampaignSheet::fillCountryMenu);
    first->column()->addWidget(
        new CreateRow(QStringLiteral("Countries"), CreateSheetParts::row({countries_, addCountry_}, form),
                      QStringLiteral("Two-letter codes, e.g. US, GB. Defaults to the country selected in the app.")));

    // The budget is kept as typed text, so an unfinished amount stays in the field and refill can
    // mark it invalid.
    budget_ =
        CreateSheetParts::textField(QStringLiteral("20.00"), 110, state.budgetText, form,
                                    [this](std::string text) { model_->edit([&](auto& s) { s.budgetText = text; }); });
    currency_ = CreateSheetParts::currencyField(state.typedCurrency, form, [this](std::string text) {
        model_->edit([&](auto& s) { s.typedCurrency = text; });
    });
    first->column()->addWidget(new CreateRow(QStringLiteral("Daily budget"),
                                             CreateSheetParts::row({budget_, currency_}, form),
                                             QStringLiteral("The most this campaign can spend in a day.")));

    auto* start = new CreateOptionalDate(QStringLiteral("Start on"), systemClock(), form);
    auto* end = new CreateOptionalDate(QStringLiteral("End on"), systemClock(), form);
    // dateChosen may carry no value; the lambda stores that too, which clears an earlier date.
    connect(start, &CreateOptionalDate::dateChosen, this,
            [this](const std::optional<TimePoint>& date) { model_->edit([&](auto& s) { s.start = date; }); });
    connect(end, &CreateOptionalDate::dateChosen, this,
            [this](const std::optional<TimePoint>& date) { model_->edit([&](auto& s) { s.end = date; }); });
    QWidget* dates = CreateSheetParts::row({start, end}, form, 24, Qt::AlignTop);
    first->column()->addWidget(new CreateRow(
        QStringLiteral("Dates"), dates, QStringLiteral("Leave both off to start now and run without an end date.")));

    auto* status = new CreateStatusPicker(state.status, form);
    // The hint given here is for the starting status; refill replaces it when the status changes,
    // which is why the row is a member.
    statusRow_ = new CreateRow(QStringLiteral("Status"), status,
                               QString::fromStdString(CreateSheetChoice::statusHint(state.status)));
    connect(status, &CreateStatusPicker::statusChosen, this,
            [this](CreationStatus chosen) { model_->edit([&](auto& s) { s.status = chosen; }); });
    first->column()->addWidget(statusRow_);
    column->addWidget(first);

    auto* second = new CreateCard({}, 8, form);
    withAdGroup_ = new QCheckBox(QStringLiteral("Also create a first ad group"), second);
    QFont bold = withAdGroup_->font();
    bold.setPixelSize(13);
    bold.setWeight(QFont::DemiBold);
    withAdGroup_->setFont(bold);
    // toggled also fires when code ticks the box, so the state follows setChecked as well as
    // clicks.
    connect(withAdGroup_, &QCheckBox::toggled, this,
            [this](bool on) { model_->edit([&](auto& s) { s.withAdGroup = on; }); });
    second->column()->addWidget(withAdGroup_);

    // One container for the ad group's rows, so refill shows or hides them with a single call.
    // Hiding clears nothing in the state: unticking the box and ticking it again brings back the
    // same name, bid and keywords.
    groupRows_ = new QWidget(second);
    auto* rows = new QVBoxLayout(groupRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    // A local is enough for this field, as refill has nothing to update on it.
    auto* groupName =
        CreateSheetParts::textField(QStringLiteral("Core keywords"), 320, state.groupName, groupRows_,
                                    [this](std::string text) { model_->edit([&](auto& s) { s.groupName = text; }); });
    rows->addWidget(new CreateRow(QStringLiteral("Ad group name"), groupName));
    groupBid_ = CreateSheetParts::textField(
        QStringLiteral("1.50"), 110, state.groupBidText, groupRows_,
        [this](std::string text) { model_->edit([&](auto& s) { s.groupBidText = text; }); });
    groupCurrency_ = new CreateCurrencyField(groupRows_);  // always known: the sheet's currency as text
    rows->addWidget(new CreateRow(QStringLiteral("Default max bid"),
                                  CreateSheetParts::row({groupBid_, groupCurrency_}, groupRows_),
                                  QStringLiteral("What you pay at most per tap, for keywords without their own bid.")));
    QWidget* searchMatch = CreateSheetParts::toggle(
        state.searchMatch, groupRows_, [this](bool on) { model_->edit([&](auto& s) { s.searchMatch = on; }); });
    rows->addWidget(
        new CreateRow(QStringLiteral("Search Match"), searchMatch,
                      QStringLiteral("Apple also matches your ad to searches it picks itself. Off by default.")));
    // This status writes groupStatus, apart from the campaign's own status, and its row has no
    // hint to refresh.
    auto* groupStatus = new CreateStatusPicker(state.groupStatus, groupRows_);
    connect(groupStatus, &CreateStatusPicker::statusChosen, this,
            [this](CreationStatus chosen) { model_->edit([&](auto& s) { s.groupStatus = chosen; }); });
    rows->addWidget(new CreateRow(QStringLiteral("Ad group status"), groupStatus));

    auto* keywordColumn = new QWidget(groupRows_);
    keywords_ = CreateSheetParts::pasteBox(56, state.keywordText, keywordColumn, [this](std::string text) {
        model_->edit([&](auto& s) { s.keywordText = text; });
    });
    // Counts for the form itself; refill gives it the same parse result as the stats in the review
    // part.
    formStats_ = new CreateListStats(mask_, keywordColumn);
    QVBoxLayout* keywordLayout = listColumn(keywordColumn, keywords_, formStats_);
    keywordLayout->setSpacing(6);
    // Index 0 puts the match picker ahead of what listColumn has already laid out.
    keywordLayout->insertWidget(
        0,
        CreateSheetParts::matchPicker(
            state.defaultMatch, keywordColumn,
            [this](KeywordMatchType match) { model_->edit([&](auto& s) { s.defaultMatch = match; }); }),
        0, Qt::AlignLeft);
    rows->addWidget(
        new CreateRow(QStringLiteral("Keywords"), keywordColumn, QString::fromUtf8(CreateSheetParts::keywordListHint)));
    second->column()->addWidget(groupRows_);
    column->addWidget(second);
    return form;
}

void NewCampaignSheet::fillCountryMenu() {
    // Clearing deletes the actions the menu owns and their connections with them, so reopening the
    // menu does not list a country twice.
    countryMenu_->clear();
    // Without a session there is nothing to list, and the menu stays empty.
    if (!session_) return;
    for (const std::string& code : knownCountries(*session_)) {
        QAction* action = countryMenu_->addAction(literalTitle(CountryFlag::label(code, "", countryMenu_->font())));
        // code is captured by value, because the loop's reference is gone by the time the user
        // picks an entry.
        connect(action, &QAction::triggered, this, [this, code] {
            model_->addCountry(code);
            // refill does not write the countries text, so the field is set here from the state
            // that addCountry has just changed. CreateTextField::setText does not emit textEdited,
            // so this does not go back into edit.
            countries_->setText(QString::fromStdString(model_->state().countries));
        });
    }
}

void NewCampaignSheet::refill() {
    const NewCampaignState& state = model_->state();
    const NewCampaignDerived& derived = model_->derived();
    const KeywordParseResult& parsed = model_->parsed();
    // Both amounts are judged from the raw text on each refill, so a mark goes away as soon as the
    // text is acceptable.
    budget_->setInvalid(CreateSheetChoice::amountInvalid(state.budgetText));
    groupBid_->setInvalid(CreateSheetChoice::amountInvalid(state.groupBidText));
    // The campaign's field is told the account's currency, if known, while the ad group's field
    // shows the derived currency as text. A currency typed for the campaign thus needs no second
    // entry below.
    currency_->setKnown(CreateSheetParts::known(model_->output().accountCurrency));
    groupCurrency_->setKnown(QString::fromStdString(derived.currency));
    statusRow_->setHint(QString::fromStdString(CreateSheetChoice::statusHint(state.status)));
    // The visibility follows the state and not the check box, so the model has the last word.
    groupRows_->setVisible(state.withAdGroup);
    formStats_->setInput(CreateSheetLists::newCampaignStats(parsed));

    // withAdGroup is tested as well, because keyword text stays in the state while the ad group is
    // switched off. With the box ticked and three pasted lines that are all rejected, keywords is
    // empty and rejected is not: the preview hides and the stats card shows.
    const bool showPreview = state.withAdGroup && !parsed.keywords.empty();
    review_.preview->setVisible(showPreview);
    // A hidden preview keeps its old rows; they are replaced in the same call that shows it again,
    // before it can be painted.
    if (showPreview)
        review_.preview->setRows(CreateSheetLists::keywordRows(parsed.keywords), CreateSheetLists::previewLimit);
    // The review's stats card appears only when lines were rejected, unlike formStats_, which gets
    // its input on each refill.
    const bool showStats = state.withAdGroup && !parsed.rejected.empty();
    review_.statsCard->setVisible(showStats);
    if (showStats) review_.stats->setInput(CreateSheetLists::newCampaignStats(parsed));
}

}  // namespace zentor
