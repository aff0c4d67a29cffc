#include "Zentor/creation/AddKeywordsSheet.h"

#include <QVBoxLayout>

#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateCurrencyField.h"
#include "Zentor/creation/CreateRow.h"
#include "Zentor/creation/CreateSheetLists.h"
#include "Zentor/creation/CreateSheetParts.h"
#include "Zentor/creation/CreateTextField.h"
#include "Zentor/creation/model/AddKeywordsSheetModel.h"

namespace zentor {

AddKeywordsSheet::AddKeywordsSheet(const CreateRequest& request, AppSession* session, NameMask* mask, QWidget* parent)
    : AddListSheet(session, mask, parent), model_(new AddKeywordsSheetModel(request, session, this)) {
    setObjectName(QStringLiteral("addKeywordsSheet"));
    QWidget* form = buildForm();
    attach(model_, QStringLiteral("Add keywords"),
           QStringLiteral("Adds keywords to one ad group. Paste as many as you like; duplicates and keywords already "
                          "there are skipped."),
           form, (review_ = makeListReview()).widget);
}

QWidget* AddKeywordsSheet::buildForm() {
    const AddKeywordsState& state = model_->state();
    auto* card = new CreateCard({}, 12, this);
    addCampaignRow(card, model_);
    addAdGroupRows(card, model_);

    bid_ = CreateSheetParts::textField(QStringLiteral("ad group default"), 130, state.bidText, card,
                                       [this](std::string text) { model_->edit([&](auto& s) { s.bidText = text; }); });
    currency_ = CreateSheetParts::currencyField(state.typedCurrency, card, [this](std::string text) {
        model_->edit([&](auto& s) { s.typedCurrency = text; });
    });
    card->column()->addWidget(new CreateRow(QStringLiteral("Bid"), CreateSheetParts::row({bid_, currency_}, card),
                                            QStringLiteral("Leave empty to use the ad group's default bid.")));

    auto* keywordColumn = new QWidget(card);
    makeList(keywordColumn, model_);
    card->column()->addWidget(
        new CreateRow(QStringLiteral("Keywords"), keywordColumn, QString::fromUtf8(CreateSheetParts::keywordListHint)));
    return card;
}

void AddKeywordsSheet::refill() {
    const AddKeywordsDerived& derived = model_->derived();
    const KeywordParseResult& parsed = model_->parsed();
    refillTarget(*model_, true);
    bid_->setInvalid(derived.bidInvalid);
    currency_->setKnown(CreateSheetParts::known(model_->target().knownCurrency));
    refillList(CreateSheetLists::addKeywordsStats(parsed), CreateSheetLists::keywordRows(parsed.keywords),
               derived.statsInReview);
}

}  // namespace zentor
