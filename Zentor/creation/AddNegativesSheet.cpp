#include "Zentor/creation/AddNegativesSheet.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateNegativeConflictCard.h"
#include "Zentor/creation/CreateRow.h"
#include "Zentor/creation/CreateSheetLists.h"
#include "Zentor/creation/CreateSheetParts.h"
#include "Zentor/creation/model/AddNegativesSheetModel.h"

namespace zentor {

AddNegativesSheet::AddNegativesSheet(const CreateRequest& request, AppSession* session, NameMask* mask, QWidget* parent,
                                     ExistingNegativesReader::Fetch fetch)
    : AddListSheet(session, mask, parent),
      model_(new AddNegativesSheetModel(request, session, this, std::move(fetch))) {
    setObjectName(QStringLiteral("addNegativesSheet"));
    QWidget* form = buildForm();
    attach(model_, QStringLiteral("Add negative keywords"),
           QStringLiteral("Negative keywords stop your ad from showing for those searches. Add them to a whole "
                          "campaign or to one ad group."),
           form, (review_ = makeListReview(conflicts_ = new CreateNegativeConflictCard(mask_, this))).widget);
}

QWidget* AddNegativesSheet::buildForm() {
    const AddNegativesState& state = model_->state();
    auto* card = new CreateCard({}, 12, this);
    addCampaignRow(card, model_);

    scope_ = CreateSheetParts::segments(
        QStringLiteral("Scope"), {QStringLiteral("Whole campaign"), QStringLiteral("One ad group")},
        state.wholeCampaign ? 0 : 1, card,
        [this](int index) { model_->edit([&](auto& s) { s.wholeCampaign = index == 0; }); });
    card->column()->addWidget(new CreateRow(QStringLiteral("Applies to"), scope_));

    addAdGroupRows(card, model_);

    auto* listColumn = new QWidget(card);
    QVBoxLayout* listLayout = makeList(listColumn, model_);
    readFailure_ = makeLoadFailure(listColumn);
    readFailure_.text->hide();  // the statistics' note says it
    connect(readFailure_.retry, &QPushButton::clicked, model_, &AddNegativesSheetModel::retryExisting);
    listLayout->addWidget(readFailure_.row, 0, Qt::AlignLeft);
    card->column()->addWidget(new CreateRow(
        QStringLiteral("Negative keywords"), listColumn,
        QStringLiteral("One per line (or separated by , or ;). Add \"exact\" or \"broad\" after a comma; [free] means "
                       "exact. No bids.")));
    return card;
}

void AddNegativesSheet::refill() {
    const AddNegativesDerived& derived = model_->derived();
    const auto& parsed = model_->parsed();
    refillTarget(*model_, false);
    adGroupRow()->setVisible(!model_->state().wholeCampaign);
    readFailure_.row->setVisible(model_->existing().kind == ExistingNegatives::Kind::failed);
    conflicts_->setConflicts(derived.conflicts, derived.blocking, !derived.ownKeywords.has_value());
    refillList(CreateSheetLists::addNegativesStats(parsed, derived), CreateSheetLists::negativeRows(parsed.negatives),
               derived.statsInReview);
}

}  // namespace zentor
