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
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/bids/BidApplyFlow.h"
#include "Zentor/bids/BidSheetChrome.h"
#include "Zentor/bids/BidSheetLookParts.h"
#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/bids/ChangeBidText.h"
#include "Zentor/bids/LookHairline.h"
#include "Zentor/bids/RaisePreview.h"
#include "Zentor/look/BusySpinner.h"
#include "Zentor/look/LineLimitedLabel.h"
#include "Zentor/look/MoneyFormat.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/shell/AppModel.h"
#include "Zentor/support/NameMask.h"
#include "ZentorCore/bids/RaiseExplain.h"
#include "ZentorCore/rank/CountryMatchText.h"

namespace zentor {

namespace {

QString changeSheetText(const std::string& text) { return QString::fromStdString(text); }

// A missing amount is an em dash in this sheet.
QString changeSheetMoney(const std::optional<Money>& money) {
    return money ? changeSheetText(formatMoney(money->amount, money->currency)) : QStringLiteral("\u2014");
}

}  // namespace

ChangeBidSheet::ChangeBidSheet(ChangeBidRequest request, AppSession* session, NameMask* mask, AppLook look,
                                QWidget* parent, std::function<bool()> dryRun)
    : QDialog(parent), request_(std::move(request)), session_(session), mask_(mask), dryRun_(std::move(dryRun)), look_(look) {
    setObjectName(QStringLiteral("changeBidSheet"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(780, 520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BidSheetChrome::refreshOnChanges(this, mask_, session_, [this] { refresh(); });
    build();
}

ChangeBidSheet::~ChangeBidSheet() = default;

void ChangeBidSheet::setLook(AppLook look) {
    if (look == look_) return;
    look_ = look;
    build();
}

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

bool ChangeBidSheet::testMode() const {
    if (dryRun_) return dryRun_();
    AppModel* model = session_ ? session_->model() : nullptr;
    return model && model->dryRun();
}

std::optional<std::string> ChangeBidSheet::recentNote(std::int64_t keywordId) const {
    if (!session_) return std::nullopt;
    return RaiseText::recentNote(session_->bidHistory(), keywordId, session_->now(), session_->calendar());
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
    spinner_ = nullptr;

    content_ = new QWidget(this);
    layout()->addWidget(content_);
    const bool themed = look_ != AppLook::classic;
    auto* outer = new QVBoxLayout(content_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* page = new QWidget(content_);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    outer->addWidget(page, 1);

    const QString title = changeSheetText(ChangeBidText::title(request_.targets.size()));
    const QString sentence = changeSheetText(BidEdit::sentence(mode_, BidEdit::parse(valueText_.toStdString()), currency()));
    if (themed) {
        header_ = new LookBidHeader(title, sentence, testMode(), page);
    } else {
        header_ = new BidSheetHeader(title, sentence, testMode(), page);
    }
    column->addWidget(header_);
    body_ = new QVBoxLayout;
    body_->setSpacing(14);
    column->addLayout(body_, 1);
    if (!applyState_.results) buildEditor(body_);

    // Footer: summary and failure on the leading side, the buttons on the trailing one.
    summary_ = new QLabel(page);
    summary_->setObjectName(QStringLiteral("summary"));
    failureLabel_ = plainLabel(QString(), page);
    failureLabel_->setObjectName(QStringLiteral("failure"));
    failureLabel_->setWordWrap(true);
    auto* buttons = new QWidget(page);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(10);
    buildFooter(buttons, buttonRow);

    if (themed) {
        const LookTheme theme = AppLooks::theme(look_, colorSchemeOf(palette()));
        failureLabel_->setFont(pixelFont(12.5));
        setTextColor(failureLabel_, theme.bad.text);
        auto* leading = new QWidget(content_);
        auto* leadingColumn = new QVBoxLayout(leading);
        leadingColumn->setContentsMargins(0, 0, 0, 0);
        leadingColumn->setSpacing(2);
        summary_->setParent(leading);
        failureLabel_->setParent(leading);
        leadingColumn->addWidget(summary_);
        leadingColumn->addWidget(failureLabel_);
        outer->addWidget(new LookSheetFooter(leading, buttons, content_));
    } else {
        setTextColor(summary_, PlainColors::secondary(this));
        setTextColor(failureLabel_, PlainColors::red());
        auto* footer = new QHBoxLayout;
        footer->setSpacing(10);
        footer->addWidget(summary_, 0, Qt::AlignVCenter);
        footer->addWidget(failureLabel_, 1, Qt::AlignVCenter);
        footer->addStretch();
        footer->addWidget(buttons, 0, Qt::AlignVCenter);
        column->addLayout(footer);
    }
    refresh();
    content_->show();
}

void ChangeBidSheet::buildEditor(QVBoxLayout* column) {
    const bool themed = look_ != AppLook::classic;
    editor_ = new QWidget(content_);
    auto* editor = new QVBoxLayout(editor_);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(14);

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
    if (themed) {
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

    if (themed) {
        auto* card = new BidCard(14, 12, 0, editor_);
        row->setContentsMargins(0, 0, 0, 0);
        controls->setParent(card);
        card->column()->addWidget(controls);
        editor->addWidget(card);
        setTextColor(unit_, AppLooks::theme(look_, colorSchemeOf(palette())).text2);
    } else {
        auto* box = new QGroupBox(editor_);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(4, 4, 4, 4);
        row->setContentsMargins(0, 0, 0, 0);
        controls->setParent(box);
        boxColumn->addWidget(controls);
        editor->addWidget(box);
    }

    if (themed) {
        auto* card = new BidCard(0, 0, 0, editor_);
        card->setMinimumHeight(180);
        const LookTheme theme = AppLooks::theme(look_, colorSchemeOf(palette()));
        auto* head = new QWidget(card);
        auto* headRow = new QHBoxLayout(head);
        headRow->setContentsMargins(12, 7, 12, 7);
        headRow->setSpacing(10);
        const std::vector<std::pair<const char*, int>> columns{
            {"Keyword", 150}, {"Match", 60}, {"Current \u2192 New bid", 150}, {"Change", 124}, {"Note", 0}};
        for (const auto& [name, width] : columns) {
            auto* label = new QLabel(QString::fromUtf8(name), head);
            label->setFont(pixelFont(11, QFont::DemiBold));
            setTextColor(label, theme.text2);
            if (width > 0) label->setFixedWidth(width);
            headRow->addWidget(label, width > 0 ? 0 : 1);
        }
        card->column()->addWidget(head);
        card->column()->addWidget(new LookHairline(card));
        auto* scroll = new QScrollArea(card);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->viewport()->setAutoFillBackground(false);
        auto* list = new QWidget(scroll);
        list->setAutoFillBackground(false);
        lines_ = new QVBoxLayout(list);
        lines_->setContentsMargins(0, 0, 0, 0);
        lines_->setSpacing(0);
        lines_->addStretch();
        scroll->setWidget(list);
        card->column()->addWidget(scroll, 1);
        preview_ = card;
    } else {
        table_ = new QTableWidget(0, 6, editor_);
        table_->setHorizontalHeaderLabels(
            {QStringLiteral("Keyword"), QStringLiteral("Match"), QStringLiteral("Current"), QStringLiteral("New"),
             QStringLiteral("Change"), QStringLiteral("Note")});
        table_->setMinimumHeight(220);
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->setSelectionMode(QAbstractItemView::NoSelection);
        table_->verticalHeader()->hide();
        QHeaderView* header = table_->horizontalHeader();
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setSectionResizeMode(5, QHeaderView::Stretch);
        header->resizeSection(1, 70);
        header->resizeSection(2, 80);
        header->resizeSection(3, 80);
        header->resizeSection(4, 150);
        header->setMinimumSectionSize(60);
        preview_ = table_;
    }
    preview_->setObjectName(QStringLiteral("preview"));
    editor->addWidget(preview_, 1);
    column->addWidget(editor_, 1);
}

void ChangeBidSheet::buildFooter(QWidget* parentForButtons, QHBoxLayout* row) {
    cancel_ = new QPushButton(QStringLiteral("Cancel"), parentForButtons);
    apply_ = new QPushButton(parentForButtons);
    done_ = new QPushButton(QStringLiteral("Done"), parentForButtons);
    cancel_->setAutoDefault(false);
    apply_->setAutoDefault(false);
    done_->setAutoDefault(false);
    row->addWidget(cancel_);
    row->addWidget(apply_);
    row->addWidget(done_);
    BidSheetChrome::styleButton(cancel_, look_, false);
    BidSheetChrome::styleButton(apply_, look_, true);
    BidSheetChrome::styleButton(done_, look_, true);
    auto* spinner = new BusySpinner(apply_);
    spinner->hide();
    spinner_ = spinner;
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    connect(apply_, &QPushButton::clicked, this, &ChangeBidSheet::confirm);
}

// ----- Derived values into the widgets -----

void ChangeBidSheet::refresh() {
    if (!content_) return;
    const BidEditPlan current = plan();
    const std::size_t count = current.changes().size();
    const std::optional<Decimal> value = BidEdit::parse(valueText_.toStdString());
    const QString sentence = changeSheetText(BidEdit::sentence(mode_, value, currency()));
    if (auto* plain = qobject_cast<BidSheetHeader*>(header_)) {
        plain->setSentence(sentence);
        plain->setTestMode(testMode());
    } else if (auto* themed = qobject_cast<LookBidHeader*>(header_)) {
        themed->setSentence(sentence);
        themed->setTestMode(testMode());
    }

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
                                    ChangeBidText::testModeText(*applyState_.results, appliedInTestMode_), look_, content_);
    }

    // Footer.
    const std::optional<std::string> summary = ChangeBidText::summaryText(current, applyState_.results.has_value());
    summary_->setVisible(summary.has_value());
    if (summary) {
        if (look_ == AppLook::classic) {
            summary_->setTextFormat(Qt::PlainText);
            summary_->setText(changeSheetText(*summary));
        } else {
            summary_->setTextFormat(Qt::RichText);
            summary_->setText(lookSummaryText(changeSheetText(*summary), AppLooks::theme(look_, colorSchemeOf(palette()))));
        }
    }
    failureLabel_->setVisible(applyState_.failure.has_value());
    failureLabel_->setText(applyState_.failure ? BidSheetChrome::scrubbed(*applyState_.failure, mask_) : QString());
    if (look_ != AppLook::classic) {
        // At most two lines in the themed looks.
        failureLabel_->setMaximumHeight(failureLabel_->fontMetrics().lineSpacing() * 2 + 2);
    }

    cancel_->setVisible(!applyState_.results);
    apply_->setVisible(!applyState_.results);
    done_->setVisible(applyState_.results.has_value());
    apply_->setEnabled(count > 0 && !applyState_.applying);
    apply_->setText(applyState_.applying ? QString() : changeSheetText(ChangeBidText::applyLabel(count)));
    apply_->setDefault(!applyState_.results);
    done_->setDefault(applyState_.results.has_value());
    if (spinner_) BidSheetChrome::placeSpinner(spinner_, apply_, applyState_);
    BidSheetChrome::handLookDown(content_, look_);
}

void ChangeBidSheet::fillPreview(const BidEditPlan& current) {
    shownRows_.clear();
    const bool themed = look_ != AppLook::classic;
    const LookTheme theme = AppLooks::theme(themed ? look_ : AppLook::calm, colorSchemeOf(palette()));
    if (table_) BidSheetChrome::clearTable(table_);
    if (table_) table_->setRowCount(static_cast<int>(current.rows.size()));
    if (lines_) {
        while (lines_->count() > 1) {
            QLayoutItem* item = lines_->takeAt(0);
            delete item->widget();
            delete item;
        }
    }
    int index = 0;
    for (const BidEditRow& row : current.rows) {
        const ChangeBidText::RowClass rowClass = ChangeBidText::rowClass(row);
        const ChangeBidText::ChangeCell cell = ChangeBidText::changeCell(row);
        const QString keyword = changeSheetText(mask_ ? mask_->keyword(row.target.text) : row.target.text);
        const QString match = changeSheetText(capitalizedMatchType(row.target.matchType));
        const QString warnings = changeSheetText(ChangeBidText::warningsText(row));
        const std::optional<std::string> note = recentNote(row.id());
        const bool excluded = rowClass == ChangeBidText::RowClass::excluded;

        std::vector<QString> shown{keyword, match, changeSheetMoney(row.target.current), changeSheetMoney(row.newBid)};
        if (cell.skip) {
            shown.push_back(changeSheetText(*cell.skip));
        } else if (cell.oldBid && cell.newBid) {
            shown.push_back(changeSheetText(RaiseExplain::changeText(*cell.oldBid, *cell.newBid)));
        } else {
            shown.push_back(QStringLiteral("\u2013"));
        }
        shown.push_back(note ? changeSheetText(*note) + (warnings.isEmpty() ? QString() : QStringLiteral(" | ") + warnings)
                             : warnings);
        shownRows_.push_back(shown);

        if (table_) {
            const QColor keywordColor = excluded                                              ? PlainColors::red()
                                        : rowClass == ChangeBidText::RowClass::changing ? palette().color(QPalette::Text)
                                                                                        : PlainColors::secondary(this);
            auto* keywordItem = new QTableWidgetItem(keyword);
            keywordItem->setForeground(keywordColor);
            table_->setItem(index, 0, keywordItem);
            auto* matchItem = new QTableWidgetItem(match);
            matchItem->setForeground(PlainColors::secondary(this));
            table_->setItem(index, 1, matchItem);
            auto* currentItem = new QTableWidgetItem(shown[2]);
            currentItem->setForeground(PlainColors::secondary(this));
            table_->setItem(index, 2, currentItem);
            auto* newItem = new QTableWidgetItem(shown[3]);
            QFont newFont = table_->font();
            newFont.setWeight(QFont::DemiBold);
            newItem->setFont(newFont);
            newItem->setForeground(keywordColor);
            table_->setItem(index, 3, newItem);
            table_->setCellWidget(index, 4, new BidChangeText(cell.oldBid, cell.newBid, cell.skip));
            auto* noteCell = new QWidget;
            auto* noteRow = new QHBoxLayout(noteCell);
            noteRow->setContentsMargins(4, 0, 4, 0);
            noteRow->setSpacing(6);
            if (note) noteRow->addWidget(new RecentRaiseNote(changeSheetText(*note), 1, 11, noteCell));
            auto* warningLabel = plainLabel(warnings, noteCell);
            warningLabel->setToolTip(warnings);
            warningLabel->setFont(pixelFont(11));
            setTextColor(warningLabel, excluded ? PlainColors::red() : PlainColors::orange());
            noteRow->addWidget(warningLabel, 1);
            table_->setCellWidget(index, 5, noteCell);
        }
        if (lines_) {
            const QColor keywordColor = excluded                                              ? theme.bad.text
                                        : rowClass == ChangeBidText::RowClass::changing ? palette().color(QPalette::Text)
                                                                                        : theme.text2;
            auto* wrap = new QWidget;
            auto* wrapColumn = new QVBoxLayout(wrap);
            wrapColumn->setContentsMargins(0, 0, 0, 0);
            wrapColumn->setSpacing(0);
            auto* line = new QWidget(wrap);
            auto* lineRow = new QHBoxLayout(line);
            lineRow->setContentsMargins(12, 8, 12, 8);
            lineRow->setSpacing(10);
            auto* keywordLabel = new LineLimitedLabel(2);
            keywordLabel->setTextFormat(Qt::PlainText);
            keywordLabel->setText(keyword);
            keywordLabel->setFont(pixelFont(13, QFont::DemiBold));
            keywordLabel->setFixedWidth(150);
            setTextColor(keywordLabel, keywordColor);
            lineRow->addWidget(keywordLabel);
            auto* matchLabel = plainLabel(match, line);
            matchLabel->setFont(pixelFont(12));
            matchLabel->setFixedWidth(60);
            setTextColor(matchLabel, theme.text2);
            lineRow->addWidget(matchLabel);
            auto* amounts = new LookBidAmounts(row.target.current, row.newBid, line);
            amounts->setFixedWidth(150);
            lineRow->addWidget(amounts);
            auto* pillBox = new QWidget(line);
            pillBox->setFixedWidth(124);
            auto* pillRow = new QHBoxLayout(pillBox);
            pillRow->setContentsMargins(0, 0, 0, 0);
            pillRow->addWidget(new LookChangePill(cell.oldBid, cell.newBid, cell.skip, pillBox), 0, Qt::AlignLeft);
            lineRow->addWidget(pillBox);
            auto* noteColumnWidget = new QWidget(line);
            auto* noteColumn = new QVBoxLayout(noteColumnWidget);
            noteColumn->setContentsMargins(0, 0, 0, 0);
            noteColumn->setSpacing(2);
            if (note) noteColumn->addWidget(new RecentRaiseNote(changeSheetText(*note), 3, 11.5, noteColumnWidget));
            if (!warnings.isEmpty()) {
                auto* warningLabel = new LineLimitedLabel(3);
                warningLabel->setTextFormat(Qt::PlainText);
                warningLabel->setText(warnings);
                warningLabel->setFont(pixelFont(11.5));
                setTextColor(warningLabel, excluded ? theme.bad.text : theme.warn.text);
                noteColumn->addWidget(warningLabel);
            }
            lineRow->addWidget(noteColumnWidget, 1);
            wrapColumn->addWidget(line);
            wrapColumn->addWidget(new LookHairline(wrap));
            lines_->insertWidget(lines_->count() - 1, wrap);
        }
        ++index;
    }
}

std::vector<std::vector<QString>> ChangeBidSheet::previewTexts() const { return shownRows_; }

QMessageBox* ChangeBidSheet::confirmation() const { return confirmation_.data(); }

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
        ChangeBidText::alertButton(count),
        &update);
    // The plan as it was shown is the one applied.
    connect(update, &QAbstractButton::clicked, this, [this, shown] { apply(shown); });
    confirmation_->open();
}

void ChangeBidSheet::apply(const BidEditPlan& shown) {
    std::vector<BidChange> changes = shown.changes();
    if (changes.empty() || !session_ || applyState_.applying) return;
    applyState_.applying = true;
    applyState_.failure.reset();
    appliedInTestMode_ = testMode();
    BidApplyFlow::Options options;
    options.dryRun = appliedInTestMode_;
    options.showTestBids = true;
    BidSheetChrome::watch(this, BidApplyFlow::start(session_, std::move(changes), options), applyState_,
                          [this] { refresh(); });
    refresh();
}


}  // namespace zentor
