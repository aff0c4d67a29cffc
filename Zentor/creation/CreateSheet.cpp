#include "Zentor/creation/CreateSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Zentor/creation/CreateCampaignPicker.h"
#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateKeywordPreview.h"
#include "Zentor/creation/CreateListStats.h"
#include "Zentor/creation/CreatePasteBox.h"
#include "Zentor/creation/CreateRow.h"
#include "Zentor/creation/CreateShell.h"
#include "Zentor/creation/model/CreateFlow.h"
#include "Zentor/creation/model/CreateSheetModel.h"
#include "Zentor/session/AppSession.h"

namespace zentor {

CreateSheet::CreateSheet(AppSession* session, NameMask* mask, QWidget* parent)
    : QWidget(parent), session_(session), mask_(mask) {
    // The session keeps the flow, so a run goes on to its end when the sheet closes.
    flow_ = new CreateFlow(session);
    shell_ = new CreateShell(session, flow_, mask, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(shell_);
    connect(shell_, &CreateShell::closeRequested, this, &CreateSheet::closeRequested);
}

CreateSheet::~CreateSheet() {
    if (flow_) flow_->release();
}

CreateFlow* CreateSheet::flow() const { return flow_.data(); }

CreateSheetModel* CreateSheet::sheetModel() const { return model_.data(); }

void CreateSheet::attach(CreateSheetModel* model, const QString& title, const QString& sentence, QWidget* form,
                         QWidget* review) {
    model_ = model;
    shell_->setTitle(title);
    shell_->setSentence(sentence);
    shell_->setForm(form);
    if (review) shell_->setReview(review);
    connect(model, &CreateSheetModel::changed, this, &CreateSheet::apply);
    apply();
}

void CreateSheet::apply() {
    if (!model_) return;
    const CreateSheetOutput& output = model_->output();
    shell_->setPlan(output.plan);
    shell_->setFormHint(QString::fromStdString(output.formHint));
    shell_->setCreateTitle(QString::fromStdString(output.createTitle));
    shell_->setCurrency(output.accountCurrency);
    refill();
}

CreateSheet::LoadFailure CreateSheet::makeLoadFailure(QWidget* parent) {
    LoadFailure failure;
    failure.row = new QWidget(parent);
    auto* row = new QHBoxLayout(failure.row);
    row->setContentsMargins(0, 0, 0, 0);
    failure.text = new QLabel(failure.row);
    failure.text->setTextFormat(Qt::PlainText);
    failure.text->setWordWrap(true);
    failure.retry = new QPushButton(QStringLiteral("Try Again"), failure.row);
    failure.retry->setAutoDefault(false);
    row->addWidget(failure.text, 1);
    row->addWidget(failure.retry);
    failure.row->hide();
    return failure;
}

CreateCampaignPicker* CreateSheet::addCampaignRow(CreateCard* card,
                                                  std::function<void(std::optional<std::int64_t>)> chosen) {
    auto* picker = new CreateCampaignPicker(mask_, card);
    connect(picker, &CreateCampaignPicker::campaignChosen, this, std::move(chosen));
    card->column()->addWidget(new CreateRow(QStringLiteral("Campaign"), picker));
    return picker;
}

QVBoxLayout* CreateSheet::listColumn(QWidget* holder, CreatePasteBox* box, CreateListStats* stats) {
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The list takes the row's width, as the paste box inside it wants.
    holder->setSizePolicy(QSizePolicy::Expanding, holder->sizePolicy().verticalPolicy());
    layout->addWidget(box);
    layout->addWidget(stats);
    return layout;
}

CreateSheet::ListReview CreateSheet::makeListReview(QWidget* first) {
    ListReview review;
    review.widget = new QWidget(this);
    auto* column = new QVBoxLayout(review.widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (first) column->addWidget(first);
    review.preview = new CreateKeywordPreview(mask_, review.widget);
    column->addWidget(review.preview);
    review.statsCard = new CreateCard({}, 6, review.widget);
    review.stats = new CreateListStats(mask_, review.statsCard);
    review.statsCard->column()->addWidget(review.stats);
    column->addWidget(review.statsCard);
    return review;
}

}  // namespace zentor
