#include "Zentor/bids/ChangeBidSheet.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/bids/BidPreview.h"
#include "Zentor/bids/BidPreviewModel.h"
#include "Zentor/bids/BidSheetChrome.h"
#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/bids/ChangeBidText.h"
#include "Zentor/bids/PreviewListView.h"
#include "Zentor/bids/RaisePreview.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/session/BidApplyFlow.h"
#include "Zentor/session/SessionBids.h"

namespace zentor {

namespace {

QString changeSheetText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ChangeBidSheet::ChangeBidSheet(ChangeBidRequest request, AppSession* session, NameMask* mask, AppLook look,
                               QWidget* parent, std::function<bool()> dryRun)
    : BidSheet(session, mask, look, parent, std::move(dryRun), QStringLiteral("changeBidSheet"), QSize(780, 520)),
      request_(std::move(request)),
      rows_(new ChangePreviewModel(this)) {
    setWindowTitle(changeSheetText(ChangeBidText::title(request_.targets.size())));
    build();
}

ChangeBidSheet::~ChangeBidSheet() = default;

void ChangeBidSheet::setMode(BidEditMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    if (auto* button = modeButton(mode)) button->setChecked(true);
    refresh();
}

void ChangeBidSheet::setValueText(const QString& text) {
    if (valueField_ && valueField_->text() != text) valueField_->setText(text);  // comes back through the field
    if (text == valueText_) return;
    valueText_ = text;
    refresh();
}

BidEditPlan ChangeBidSheet::plan() const {
    return BidEdit::plan(request_.targets, mode_, BidEdit::parse(valueText_.toStdString()));
}

std::string ChangeBidSheet::currency() const { return ChangeBidText::currency(request_.targets); }

std::optional<std::string> ChangeBidSheet::recentNote(std::int64_t keywordId) const {
    const std::optional<HistoryMoment> moment = historyMoment();
    if (!moment) return std::nullopt;
    return RaiseText::recentNote(*moment->history, keywordId, moment->now, moment->calendar);
}

QAbstractButton* ChangeBidSheet::modeButton(BidEditMode mode) const {
    auto found = modeButtons_.find(mode);
    return found == modeButtons_.end() ? nullptr : found->second;
}

// ----- Layout -----

void ChangeBidSheet::build() {
    delete content_;
    modeButtons_.clear();
    preview_ = nullptr;
    table_ = nullptr;
    lines_ = nullptr;
    resultsView_ = nullptr;
    editor_ = nullptr;
    buttons_ = {};

    content_ = new QWidget(this);
    layout()->addWidget(content_);
    const BidSheetLook shown = sheetLook();
    auto* outer = new QVBoxLayout(content_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* page = new QWidget(content_);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(shown.pageMargin, shown.pageMargin, shown.pageMargin, shown.pageMargin);
    column->setSpacing(shown.pageSpacing);
    outer->addWidget(page, 1);

    const QString title = changeSheetText(ChangeBidText::title(request_.targets.size()));
    const QString sentence =
        changeSheetText(BidEdit::sentence(mode_, BidEdit::parse(valueText_.toStdString()), currency()));
    header_ = BidSheetChrome::makeHeader(title, sentence, shownTestMode(), look_, page);
    column->addWidget(header_);
    body_ = new QVBoxLayout;
    body_->setSpacing(shown.pageSpacing);
    column->addLayout(body_, 1);
    if (!applyState_.results) buildEditor(body_);

    // Footer: summary and failure on the leading side, the buttons on the trailing one.
    summary_ = new QLabel(page);
    summary_->setObjectName(QStringLiteral("summary"));
    failureLabel_ = BidSheetChrome::makeFailureLabel(page);
    BidSheetChrome::styleFooterTexts(summary_, failureLabel_, look_, this);
    auto* buttons = new QWidget(page);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(10);
    buttons_ = BidSheetChrome::addButtons(this, buttonRow, look_, switchedModel());
    connect(buttons_.primary, &QPushButton::clicked, this, &ChangeBidSheet::confirm);

    if (shown.cards) {
        outer->addWidget(BidSheetChrome::lookFooter(summary_, failureLabel_, buttons, content_));
    } else {
        column->addLayout(BidSheetChrome::plainFooter(summary_, failureLabel_, buttons));
    }
    refresh();
    content_->show();
    // The value is what the sheet is opened for: typing goes straight into it.
    if (editor_ && valueField_) valueField_->setFocus(Qt::OtherFocusReason);
}

void ChangeBidSheet::buildEditor(QVBoxLayout* column) {
    const BidSheetLook shown = sheetLook();
    editor_ = new QWidget(content_);
    auto* editor = new QVBoxLayout(editor_);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(shown.pageSpacing);

    // The controls row: mode segments, value field, unit label.
    auto* controls = new QWidget(editor_);
    auto* row = new QHBoxLayout(controls);
    row->setSpacing(12);
    auto* segments = new QWidget(controls);
    segments->setObjectName(QStringLiteral("modePicker"));
    segments->setAccessibleName(QStringLiteral("Mode"));
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    auto* group = new QButtonGroup(segments);
    group->setExclusive(true);
    for (BidEditMode mode : allBidEditModes()) {
        auto* segment = new QToolButton(segments);
        segment->setText(changeSheetText(rawValue(mode)));
        segment->setCheckable(true);
        segment->setChecked(mode == mode_);
        segment->setAutoRaise(false);
        group->addButton(segment);
        segmentRow->addWidget(segment);
        modeButtons_[mode] = segment;
        connect(segment, &QToolButton::toggled, this, [this, mode](bool on) {
            if (on) setMode(mode);
        });
    }
    row->addWidget(segments, 0, Qt::AlignVCenter);
    if (shown.themed) {
        auto* field = new LookTextField(changeSheetText(hint(mode_)), 220, Qt::AlignRight, controls);
        valueField_ = field->lineEdit();
        row->addWidget(field, 0, Qt::AlignVCenter);
    } else {
        valueField_ = new QLineEdit(controls);
        valueField_->setFixedWidth(220);
        valueField_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(valueField_, 0, Qt::AlignVCenter);
    }
    valueField_->setObjectName(QStringLiteral("valueField"));
    valueField_->setText(valueText_);
    connect(valueField_, &QLineEdit::textChanged, this, &ChangeBidSheet::setValueText);
    unit_ = new QLabel(controls);
    unit_->setObjectName(QStringLiteral("unit"));
    unit_->setTextFormat(Qt::PlainText);
    row->addWidget(unit_, 0, Qt::AlignVCenter);
    row->addStretch();

    if (shown.cards) {
        auto* card = new BidCard(14, 12, 0, editor_);
        row->setContentsMargins(0, 0, 0, 0);
        controls->setParent(card);
        card->column()->addWidget(controls);
        editor->addWidget(card);
        setTextColor(unit_, shown.inks(this).secondary);
    } else {
        auto* box = new QGroupBox(editor_);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(4, 4, 4, 4);
        row->setContentsMargins(0, 0, 0, 0);
        controls->setParent(box);
        boxColumn->addWidget(controls);
        editor->addWidget(box);
    }

    if (shown.cards) {
        auto* card = new BidCard(0, 0, 0, editor_);
        card->setMinimumHeight(180);
        auto* head = new QWidget(card);
        BidPreview::setColumnTitles(head, rows_->lineTitles(), shown.theme(this));
        card->column()->addWidget(head);
        card->column()->addWidget(new LookHairline(card));
        lines_ = BidPreview::lines(rows_, BidPreview::style(shown, this, false), card);
        lines_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        card->column()->addWidget(lines_, 1);
        preview_ = card;
    } else {
        table_ = BidPreview::table(rows_, {0, 70, 80, 80, 150, 0}, 220, BidPreview::style(shown, this, true), editor_);
        table_->horizontalHeader()->setMinimumSectionSize(60);
        preview_ = table_;
    }
    preview_->setObjectName(QStringLiteral("preview"));
    editor->addWidget(preview_, 1);
    column->addWidget(editor_, 1);
}

// ----- Derived values into the widgets -----

void ChangeBidSheet::refresh() {
    if (!content_) return;
    const BidEditPlan current = plan();
    const std::size_t count = current.changes().size();
    const std::optional<Decimal> value = BidEdit::parse(valueText_.toStdString());
    const QString sentence = changeSheetText(BidEdit::sentence(mode_, value, currency()));
    BidSheetChrome::updateHeader(header_, sentence, shownTestMode());

    if (applyState_.results && editor_) {
        editor_->hide();
        editor_->deleteLater();
        editor_ = nullptr;
        preview_ = nullptr;
        table_ = nullptr;
        lines_ = nullptr;
        valueField_ = nullptr;
        unit_ = nullptr;
        modeButtons_.clear();
    }
    if (editor_) {
        unit_->setText(changeSheetText(ChangeBidText::unitLabel(mode_, currency())));
        valueField_->setPlaceholderText(changeSheetText(hint(mode_)));
        fillPreview(current);
    }
    if (applyState_.results) {
        BidSheetChrome::showResults(resultsView_, body_, -1, applyState_,
                                    ChangeBidText::testModeText(*applyState_.results, appliedInTestMode_), mask_.data(),
                                    look_, content_);
    }

    // Footer.
    const std::optional<std::string> summary = ChangeBidText::summaryText(current, applyState_.results.has_value());
    summary_->setVisible(summary.has_value());
    if (summary) BidSheetChrome::setFooterText(summary_, changeSheetText(*summary), look_, this);
    BidSheetChrome::showFailure(failureLabel_, applyState_, mask_);
    if (sheetLook().themed) {
        // At most two lines in the footer bar.
        failureLabel_->setMaximumHeight(failureLabel_->fontMetrics().lineSpacing() * 2 + 2);
    }

    BidSheetChrome::showButtons(buttons_, applyState_, count, changeSheetText(ChangeBidText::applyLabel(count)));
    BidSheetChrome::handLookDown(content_, look_);
}

void ChangeBidSheet::fillPreview(const BidEditPlan& current) {
    std::vector<ChangeRowDisplay> rows;
    rows.reserve(current.rows.size());
    for (const BidEditRow& row : current.rows)
        rows.push_back(ChangeRowDisplay::make(row, mask_.data(), recentNote(row.id())));
    const BidSheetLook shown = sheetLook();
    if (table_) BidPreview::restyle(table_, BidPreview::style(shown, this, true));
    if (lines_) BidPreview::restyle(lines_, BidPreview::style(shown, this, false));
    rows_->setRows(std::move(rows));
}

std::vector<std::vector<QString>> ChangeBidSheet::previewTexts() const {
    std::vector<std::vector<QString>> texts;
    texts.reserve(rows_->shownRows().size());
    for (const ChangeRowDisplay& row : rows_->shownRows()) texts.push_back(row.texts());
    return texts;
}

// ----- Confirm and apply -----

void ChangeBidSheet::confirm() {
    const BidEditPlan shown = plan();
    const std::size_t count = shown.changes().size();
    if (count == 0 || applyState_.applying || (confirmation_ && confirmation_->isVisible())) return;
    QAbstractButton* update = nullptr;
    confirmation_ = BidSheetChrome::confirmation(
        this, ChangeBidText::alertTitle(count),
        BidSheetChrome::scrubbed(ChangeBidText::alertMessage(count, shown.largestIncreaseText(), testMode()), mask_)
            .toStdString(),
        ChangeBidText::alertButton(count), &update);
    // The plan as it was shown is the one applied.
    connect(update, &QAbstractButton::clicked, this, [this, shown] { apply(shown); });
    confirmation_->open();
}

void ChangeBidSheet::apply(const BidEditPlan& shown) { startApply(shown.changes()); }

bool ChangeBidSheet::takeAppleBids(const AppleBids& bids) { return putBackAppleBids(request_.targets, bids); }

}  // namespace zentor
