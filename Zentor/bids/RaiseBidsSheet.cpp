#include "Zentor/bids/RaiseBidsSheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "Zentor/bids/BidPreview.h"
#include "Zentor/bids/BidPreviewModel.h"
#include "Zentor/bids/BidSheetChrome.h"
#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/bids/PreviewListView.h"
#include "Zentor/bids/RaiseSettingsForm.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/session/BidApplyFlow.h"
#include "Zentor/session/ChangeBidRequest.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/settings/model/AppSettings.h"
#include "ZentorCore/bids/RaiseExplain.h"

namespace zentor {

namespace {

QString raiseSheetText(const std::string& text) { return QString::fromStdString(text); }

// The sheet's least size, where the screen has room for it.
constexpr QSize raiseSheetLeast(780, 560);

}  // namespace

RaiseBidsSheet::RaiseBidsSheet(std::vector<KeywordRankStatus> targets, AppSession* session, NameMask* mask,
                               AppLook look, QWidget* parent, std::function<bool()> dryRun)
    : BidSheet(session, mask, look, parent, std::move(dryRun), QStringLiteral("raiseBidsSheet"), raiseSheetLeast),
      targets_(std::move(targets)),
      rows_(new RaisePreviewModel(this)) {
    setWindowTitle(QStringLiteral("Raise bids"));
    // The saved settings as they are now; later changes do not reach an open sheet and edits
    // here are not saved.
    const AppSettings saved = AppSettings::load();
    settings_.stepPercent = static_cast<double>(saved.stepPercent);
    settings_.maxIncrease = static_cast<double>(saved.maxIncreasePercent);
    settings_.minPopularity = saved.minPopularity;
    build();
    // Sized here: left to itself, showing a window stops it at two thirds of the screen. The
    // sheet's own frame is known only once shown; the window it opens over has the same.
    const QWidget* over = parent ? parent->window() : this;
    if (const QScreen* shownOn = over->screen())
        fitWithin(shownOn->availableGeometry(), BidSheetChrome::frameOf(parent ? over : nullptr));
}

RaiseBidsSheet::~RaiseBidsSheet() = default;

QSize RaiseBidsSheet::sizeHint() const {
    QSize hint = BidSheet::sizeHint();
    if (lines_) {
        // A list's own hint stops at a few rows, however many there are.
        const int width =
            std::max(lines_->viewport()->width(), hint.width() - 2 * sheetLook().pageMargin -
                                                      (sheetLook().settingsPane ? RaiseSettingsForm::paneWidth : 0));
        const int limit = room_.isValid() ? room_.height() : QWIDGETSIZE_MAX;
        const int needed = lines_->rowsHeight(width, limit) + 2 * lines_->frameWidth();
        hint.rheight() += std::max(0, needed - lines_->sizeHint().height());
    }
    if (room_.isValid()) hint = hint.boundedTo(room_);
    return hint;
}

void RaiseBidsSheet::fitWithin(const QRect& available, const QMargins& frame) {
    room_ = BidSheetChrome::roomWithin(available, frame);
    setMinimumSize(raiseSheetLeast.boundedTo(room_));
    resize(sizeHint().expandedTo(minimumSize()).boundedTo(room_));
}

void RaiseBidsSheet::setStepPercent(double value) {
    value = std::clamp(value, 1.0, 100.0);
    if (value == settings_.stepPercent) return;
    settings_.stepPercent = value;
    refresh();
}

QLineEdit* RaiseBidsSheet::ceilingField() const { return settingsForm_ ? settingsForm_->ceilingField() : nullptr; }
QLabel* RaiseBidsSheet::ceilingTitle() const { return settingsForm_ ? settingsForm_->ceilingTitle() : nullptr; }
QAbstractButton* RaiseBidsSheet::minusButton() const { return settingsForm_ ? settingsForm_->minusButton() : nullptr; }
QAbstractButton* RaiseBidsSheet::plusButton() const { return settingsForm_ ? settingsForm_->plusButton() : nullptr; }

void RaiseBidsSheet::setMaxBidText(const QString& text) {
    if (QLineEdit* field = ceilingField(); field && field->text() != text) field->setText(text);
    if (text.toStdString() == settings_.maxBidText) return;
    settings_.maxBidText = text.toStdString();
    refresh();
}

void RaiseBidsSheet::setMaxIncrease(double value) {
    value = std::clamp(value, 1.0, 200.0);
    if (value == settings_.maxIncrease) return;
    settings_.maxIncrease = value;
    refresh();
}

void RaiseBidsSheet::setMinPopularity(std::int64_t value) {
    value = std::clamp<std::int64_t>(value, 1, 5);
    if (value == settings_.minPopularity) return;
    settings_.minPopularity = value;
    refresh();
}

void RaiseBidsSheet::setSkipRecent(bool on) {
    if (on == settings_.skipRecent) return;
    settings_.skipRecent = on;
    refresh();
}

RaisePreview RaiseBidsSheet::preview() const {
    const std::optional<HistoryMoment> moment = historyMoment();
    if (!moment) return RaisePreview::make(targets_, settings_, BidHistory{}, TimePoint{}, ZonedCalendar::current());
    return RaisePreview::make(targets_, settings_, *moment->history, moment->now, moment->calendar);
}

// ----- Layout -----

void RaiseBidsSheet::build() {
    delete content_;
    header_ = nullptr;
    resultsColumn_ = nullptr;
    editor_ = resultsView_ = nullptr;
    settingsForm_ = nullptr;
    recentHint_ = stats_ = nullptr;
    statsBox_ = emptyState_ = listHead_ = nullptr;
    exact_ = nullptr;
    buttons_ = {};
    previewStack_ = nullptr;
    table_ = nullptr;
    lines_ = nullptr;
    previewColumns_.clear();

    content_ = new QWidget(this);
    layout()->addWidget(content_);
    const RaisePreview current = preview();
    const QString title = QStringLiteral("Raise bids");
    const QString sentence = raiseSheetText(RaiseExplain::sentence(current.policy, current.currency));
    const BidSheetLook shown = sheetLook();
    const LookTheme theme = shown.theme(this);

    auto* outer = new QVBoxLayout(content_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    footer_ = new QLabel(content_);
    footer_->setObjectName(QStringLiteral("footerText"));
    failureLabel_ = BidSheetChrome::makeFailureLabel(content_);
    BidSheetChrome::styleFooterTexts(footer_, failureLabel_, look_, this);

    if (shown.settingsPane && !applyState_.results) {
        // Two panes: the settings on the left, the preview and the buttons on the right.
        auto* panes = new QHBoxLayout;
        panes->setSpacing(0);
        panes->addWidget(buildSettings(content_));
        auto* right = new QWidget(content_);
        auto* column = new QVBoxLayout(right);
        column->setContentsMargins(shown.pageMargin, shown.pageMargin, shown.pageMargin, shown.pageMargin);
        column->setSpacing(shown.pageSpacing);
        statsBox_ = new QWidget(right);
        statsBox_->setObjectName(QStringLiteral("stats"));
        statsBox_->setAttribute(Qt::WA_StyledBackground);
        statsBox_->setStyleSheet(QStringLiteral("#stats { background: %1; border-radius: 12px; }")
                                     .arg(theme.accentSoft.name(QColor::HexArgb)));
        auto* statsRow = new QHBoxLayout(statsBox_);
        statsRow->setContentsMargins(16, 12, 16, 12);
        stats_ = new QLabel(statsBox_);
        stats_->setTextFormat(Qt::RichText);
        statsRow->addWidget(stats_);
        statsRow->addStretch();
        column->addWidget(statsBox_);
        recentHint_ = plainLabel(QString(), right);
        recentHint_->setWordWrap(true);
        setTextColor(recentHint_, theme.text2);
        column->addWidget(recentHint_);
        column->addWidget(buildPreviewArea(right), 1);
        column->addWidget(failureLabel_);
        column->addWidget(buildButtons(right));
        panes->addWidget(right, 1);
        outer->addLayout(panes, 1);
        editor_ = right;
    } else {
        auto* page = new QWidget(content_);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(shown.pageMargin, shown.pageMargin, shown.pageMargin, shown.pageMargin);
        column->setSpacing(shown.pageSpacing);
        header_ = BidSheetChrome::makeHeader(title, sentence, shownTestMode(), look_, page);
        column->addWidget(header_);
        resultsColumn_ = column;
        if (!applyState_.results) {
            editor_ = new QWidget(page);
            auto* editor = new QVBoxLayout(editor_);
            editor->setContentsMargins(0, 0, 0, 0);
            editor->setSpacing(shown.pageSpacing);
            editor->addWidget(buildSettings(editor_));
            recentHint_ = plainLabel(QString(), editor_);
            recentHint_->setWordWrap(true);
            recentHint_->setFont(pixelFont(12));
            setTextColor(recentHint_, shown.inks(this).secondary);
            editor->addWidget(recentHint_);
            editor->addWidget(buildPreviewArea(editor_), 1);
            column->addWidget(editor_, 1);
        }
        outer->addWidget(page, 1);
        QWidget* buttons = buildButtons(content_);
        if (shown.cards) {
            outer->addWidget(BidSheetChrome::lookFooter(footer_, failureLabel_, buttons, content_));
        } else {
            QHBoxLayout* footerRow = BidSheetChrome::plainFooter(footer_, failureLabel_, buttons);
            footerRow->setContentsMargins(20, 0, 20, 20);
            outer->addLayout(footerRow);
        }
    }
    refresh();
    content_->show();
}

QWidget* RaiseBidsSheet::buildSettings(QWidget* parent) {
    settingsForm_ = new RaiseSettingsForm(settings_, raiseSheetText(preview().currency), sheetLook(), parent);
    connect(settingsForm_, &RaiseSettingsForm::stepChanged, this, &RaiseBidsSheet::setStepPercent);
    connect(settingsForm_, &RaiseSettingsForm::ceilingChanged, this, &RaiseBidsSheet::setMaxBidText);
    connect(settingsForm_, &RaiseSettingsForm::increaseChanged, this, &RaiseBidsSheet::setMaxIncrease);
    connect(settingsForm_, &RaiseSettingsForm::popularityChanged, this, &RaiseBidsSheet::setMinPopularity);
    connect(settingsForm_, &RaiseSettingsForm::skipChanged, this, &RaiseBidsSheet::setSkipRecent);
    return settingsForm_;
}

QWidget* RaiseBidsSheet::buildPreviewArea(QWidget* parent) {
    const BidSheetLook shown = sheetLook();
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("preview"));
    previewStack_ = new QStackedLayout(area);

    emptyState_ = new QWidget(area);
    emptyState_->setObjectName(QStringLiteral("ceilingEmptyState"));
    auto* emptyColumn = new QVBoxLayout(emptyState_);
    emptyColumn->addStretch();
    auto* symbol = new QLabel(emptyState_);
    Symbols::apply(symbol, "arrow.up.to.line", 28);
    emptyColumn->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* emptyTitle = new QLabel(QStringLiteral("Ceiling isn't a number"), emptyState_);
    emptyTitle->setFont(pixelFont(15, QFont::DemiBold));
    emptyColumn->addWidget(emptyTitle, 0, Qt::AlignHCenter);
    auto* emptyText =
        new QLabel(QStringLiteral("Under \"Never above\", type a number like 2.90, or leave it empty for no ceiling."),
                   emptyState_);
    emptyText->setTextFormat(Qt::PlainText);
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    emptyColumn->addStretch();
    previewStack_->addWidget(emptyState_);

    if (!shown.cards) {
        previewColumns_ = rows_->tableTitles();
        table_ =
            BidPreview::table(rows_, {0, 60, 80, 80, 135, 110, 0}, 200, BidPreview::style(shown, this, true), area);
        previewStack_->addWidget(table_);
        return area;
    }

    if (!shown.previewHead) {
        lines_ = BidPreview::sentences(rows_, BidPreview::style(shown, this, false), area);
        previewStack_->addWidget(lines_);
        return area;
    }
    auto* card = new BidCard(0, 0, 0, area);
    card->setMinimumHeight(160);
    listHead_ = new QWidget(card);
    card->column()->addWidget(listHead_);
    card->column()->addWidget(new LookHairline(card));
    lines_ = BidPreview::lines(rows_, BidPreview::style(shown, this, false), card);
    card->column()->addWidget(lines_, 1);
    previewStack_->addWidget(card);
    return area;
}

QWidget* RaiseBidsSheet::buildButtons(QWidget* parent) {
    auto* buttons = new QWidget(parent);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    exact_ = new QPushButton(QStringLiteral("Set exact bids instead\u2026"), buttons);
    exact_->setToolTip(QStringLiteral("Type the new bid yourself. No ceiling or per-run limit."));
    exact_->setAutoDefault(false);
    row->addWidget(exact_);
    // Capsule buttons keep "Set exact bids instead…" at the leading edge, the rest trailing.
    if (sheetLook().capsuleButtons) row->addStretch();
    BidSheetChrome::styleButton(exact_, look_, false);
    buttons_ = BidSheetChrome::addButtons(this, row, look_, switchedModel());
    buttons_.primary->setObjectName(QStringLiteral("primary"));
    connect(exact_, &QPushButton::clicked, this, &RaiseBidsSheet::switchToExactBids);
    connect(buttons_.primary, &QPushButton::clicked, this, &RaiseBidsSheet::confirm);
    return buttons;
}

// ----- Derived values into the widgets -----

void RaiseBidsSheet::refresh() {
    if (!content_) return;
    const RaisePreview current = preview();
    const BidSheetLook shown = sheetLook();
    const LookTheme theme = shown.theme(this);
    const QString sentence = raiseSheetText(RaiseExplain::sentence(current.policy, current.currency));
    BidSheetChrome::updateHeader(header_, sentence, shownTestMode());

    if (applyState_.results && editor_ && !shown.settingsPane) {
        editor_->hide();
        editor_->deleteLater();
        editor_ = nullptr;
        settingsForm_ = nullptr;
    }
    if (applyState_.results && shown.settingsPane && editor_) {
        // After an apply the panes give way to the header and the results.
        QTimer::singleShot(0, this, [this] { build(); });
        return;
    }

    if (editor_) {
        const bool invalid = current.ceilingInvalid;
        settingsForm_->showState(current, settings_, sentence, shownTestMode());
        if (recentHint_) {
            recentHint_->setVisible(current.recentHint.has_value());
            recentHint_->setText(current.recentHint ? raiseSheetText(*current.recentHint) : QString());
        }
        if (stats_) {
            QString html;
            for (const auto& [value, label] : current.stats) {
                html += QStringLiteral(
                            "<td style='padding-right:28px'><div style='font-size:19px; font-weight:900'>%1</div>"
                            "<div style='font-size:11px; color:%2'>%3</div></td>")
                            .arg(raiseSheetText(value).toHtmlEscaped(), theme.text2.name(),
                                 raiseSheetText(label).toHtmlEscaped());
            }
            stats_->setText(QStringLiteral("<table><tr>") + html + QStringLiteral("</tr></table>"));
        }
        if (statsBox_) statsBox_->setVisible(!invalid);
        if (previewStack_) previewStack_->setCurrentIndex(invalid ? 0 : 1);
        fillPreview(current);
    }
    if (applyState_.results && resultsColumn_) {
        BidSheetChrome::showResults(resultsView_, resultsColumn_, 1, applyState_,
                                    RaiseText::testModeText(*applyState_.results, appliedInTestMode_), mask_.data(),
                                    look_, content_);
    }

    // Footer and buttons.
    const bool showFooterText = !applyState_.results && !shown.settingsPane;
    footer_->setVisible(showFooterText);
    if (showFooterText) BidSheetChrome::setFooterText(footer_, raiseSheetText(current.footerText), look_, this);
    BidSheetChrome::showFailure(failureLabel_, applyState_, mask_);
    // In the footer bar the failure keeps to two lines; beside the pane it has the column.
    if (shown.themed && !shown.settingsPane)
        failureLabel_->setMaximumHeight(failureLabel_->fontMetrics().lineSpacing() * 2 + 2);

    const std::size_t count = current.changes.size();
    exact_->setVisible(!applyState_.results);
    BidSheetChrome::showButtons(buttons_, applyState_, count, raiseSheetText(RaiseText::primaryLabel(count)));
    BidSheetChrome::handLookDown(content_, look_);
}

void RaiseBidsSheet::fillPreview(const RaisePreview& current) {
    std::vector<RaiseRowDisplay> rows;
    rows.reserve(current.rows.size());
    for (const RaiseRow& row : current.rows) rows.push_back(RaiseRowDisplay::make(row, current.currency, mask_.data()));
    const BidSheetLook shown = sheetLook();
    if (table_) BidPreview::restyle(table_, BidPreview::style(shown, this, true));
    if (lines_) BidPreview::restyle(lines_, BidPreview::style(shown, this, false));
    const bool limitBefore = rows_->showsLimit();
    rows_->setRows(std::move(rows));
    limitColumnShown_ = shown.previewHead && rows_->showsLimit();
    if (listHead_ && (previewColumns_.isEmpty() || limitBefore != rows_->showsLimit()))
        previewColumns_ = BidPreview::setColumnTitles(listHead_, rows_->lineTitles(), shown.theme(this));
}

// ----- Confirm, apply, hand over -----

void RaiseBidsSheet::confirm() {
    const RaisePreview current = preview();
    const std::size_t count = current.changes.size();
    if (count == 0 || applyState_.applying || (confirmation_ && confirmation_->isVisible())) return;
    QAbstractButton* update = nullptr;
    confirmation_ = BidSheetChrome::confirmation(this, RaiseText::alertTitle(count),
                                                 RaiseText::alertMessage(current.changes, testMode()),
                                                 RaiseText::alertButton(count), &update);
    // The preview follows the history and the clock, which can move while the question is
    // open: the changes the user confirmed are the ones applied.
    connect(update, &QAbstractButton::clicked, this, [this, confirmed = current.changes] { apply(confirmed); });
    confirmation_->open();
}

void RaiseBidsSheet::apply(std::vector<BidChange> changes) { startApply(std::move(changes)); }

bool RaiseBidsSheet::takeAppleBids(const AppleBids& bids) { return putBackAppleBids(targets_, bids); }

void RaiseBidsSheet::switchToExactBids() {
    SheetRequests* sheets = sheetRequests();
    if (!sheets) return;
    const ChangeBidRequest request(targets_);
    if (sheets->raiseTargets()) sheets->setRaiseTargets(std::nullopt);
    // On the session, not the sheet: the sheet is closing. The pause lets it go before the
    // next one opens.
    QPointer<SheetRequests> target = sheets;
    QTimer::singleShot(400, sheets, [target, request] {
        if (target) target->setChangeBidRequest(request);
    });
    close();
}

}  // namespace zentor
