#include "Zentor/creation/CreateSheet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Zentor/creation/AdGroupChoices.h"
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

void CreateSheet::showLoadFailure(const LoadFailure& failure, const std::optional<std::string>& text) {
    if (text) failure.text->setText(QString::fromStdString(*text));
    failure.row->setVisible(text.has_value());
}

CreateSheet::AdGroupField CreateSheet::makeAdGroupField(QWidget* parent, CreateSheetModel* model,
                                                        std::function<void(std::optional<std::int64_t>)> chosen) {
    AdGroupField field;
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    field.picker = new QComboBox(column);
    field.picker->setAccessibleName(QStringLiteral("Ad group"));
    field.picker->setMaximumWidth(360);
    connect(field.picker, &QComboBox::currentIndexChanged, this,
            [picker = field.picker, chosen = std::move(chosen)] { chosen(chosenId(picker)); });
    layout->addWidget(field.picker, 0, Qt::AlignLeft);
    field.failure = makeLoadFailure(column);
    connect(field.failure.retry, &QPushButton::clicked, model, &CreateSheetModel::retryChildren);
    layout->addWidget(field.failure.row);
    field.row = new CreateRow(QStringLiteral("Ad group"), column);
    return field;
}

void CreateSheet::showAdGroupState(const AdGroupField& field, const std::optional<std::string>& hint, bool failed) {
    field.row->setHint(hint && !failed ? QString::fromStdString(*hint) : QString());
    showLoadFailure(field.failure, failed ? hint : std::nullopt);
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
