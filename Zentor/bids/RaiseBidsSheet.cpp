#include "Zentor/bids/RaiseBidsSheet.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/bids/BidPreview.h"
#include "Zentor/bids/BidSheetChrome.h"
#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/look/MoneyText.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/PopularityDots.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/session/BidApplyFlow.h"
#include "Zentor/session/ChangeBidRequest.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/settings/model/AppSettings.h"
#include "ZentorCore/bids/BidHistoryText.h"
#include "ZentorCore/bids/RaiseExplain.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor {

namespace {

QString raiseSheetText(const std::string& text) { return QString::fromStdString(text); }
QString raiseSheetWhole(double value) { return raiseSheetText(formatInt(static_cast<std::int64_t>(value))); }

// A title over a wrapping subtitle, as the themed limits show them.
QWidget* raiseSheetLabels(QLabel*& title, QLabel*& subtitle, const QString& titleText, const QString& subtitleText,
                          const BidSheetLook::Limits& limits, QWidget* parent) {
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(limits.labelSpacing);
    title = plainLabel(titleText, block);
    title->setFont(pixelFont(12.5, limits.titleWeight));
    subtitle = plainLabel(subtitleText, block);
    subtitle->setFont(pixelFont(limits.subtitleSize));
    subtitle->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(subtitle);
    column->addStretch();
    return block;
}

// A vertical hairline one point wide, between the limits on the card and along the pane.
QWidget* raiseSheetDivider(const LookTheme& theme, QWidget* parent) {
    auto* divider = new QWidget(parent);
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, theme.hairline);
    divider->setPalette(dividerPalette);
    return divider;
}

}  // namespace

RaiseBidsSheet::RaiseBidsSheet(std::vector<KeywordRankStatus> targets, AppSession* session, NameMask* mask,
                               AppLook look, QWidget* parent, std::function<bool()> dryRun)
    : BidSheet(session, mask, look, parent, std::move(dryRun), QStringLiteral("raiseBidsSheet"), QSize(780, 560)),
      targets_(std::move(targets)) {
    // The saved settings as they are now; later changes do not reach an open sheet and edits
    // here are not saved.
    const AppSettings saved = AppSettings::load();
    settings_.stepPercent = static_cast<double>(saved.stepPercent);
    settings_.maxIncrease = static_cast<double>(saved.maxIncreasePercent);
    settings_.minPopularity = saved.minPopularity;
    build();
    // Sized here: left to itself, showing a window stops it at two thirds of the screen.
    resize(sizeHint().expandedTo(minimumSize()));
}

RaiseBidsSheet::~RaiseBidsSheet() = default;

QSize RaiseBidsSheet::sizeHint() const {
    QSize hint = BidSheet::sizeHint();
    if (!lines_) return hint;
    hint.rheight() += LookPreviewList::heightBeyondHint(lines_);
    const QScreen* shownOn = parentWidget() ? parentWidget()->screen() : screen();
    if (shownOn) hint.setHeight(std::min(hint.height(), shownOn->availableGeometry().height()));
    return hint;
}

void RaiseBidsSheet::setStepPercent(double value) {
    value = std::clamp(value, 1.0, 100.0);
    if (value == settings_.stepPercent) return;
    settings_.stepPercent = value;
    refresh();
}

void RaiseBidsSheet::setMaxBidText(const QString& text) {
    if (ceiling_ && ceiling_->text() != text) ceiling_->setText(text);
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
    ceiling_ = nullptr;
    ceilingTitle_ = ceilingSubtitle_ = skipDetail_ = stepValue_ = recentHint_ = stats_ = sentence_ = nullptr;
    minus_ = plus_ = nullptr;
    stepField_ = increaseField_ = popularityField_ = popularityDots_ = statsBox_ = emptyState_ = listHead_ = nullptr;
    testModeLabel_ = nullptr;
    exact_ = nullptr;
    buttons_ = {};
    skip_ = nullptr;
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
        panes->addWidget(buildSettingsPane(content_));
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
            editor->addWidget(shown.cards ? buildControlCard(editor_) : buildGroupedControls(editor_));
            recentHint_ = plainLabel(QString(), editor_);
            recentHint_->setWordWrap(true);
            recentHint_->setFont(pixelFont(12));
            setTextColor(recentHint_, shown.inks(this).secondary);
            editor->addWidget(recentHint_);
            editor->addWidget(buildPreviewArea(editor_), 1);
            column->addWidget(editor_, 1);
        } else {
            column->addStretch(1);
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

QWidget* RaiseBidsSheet::buildGroupedControls(QWidget* parent) {
    auto* boxes = new QWidget(parent);
    auto* row = new QHBoxLayout(boxes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto caption = [this](const QString& text, QWidget* owner) {
        auto* label = plainLabel(text, owner);
        label->setWordWrap(true);
        label->setFont(pixelFont(11));
        setTextColor(label, PlainColors::secondary(this));
        return label;
    };
    auto box = [&](const QString& title) {
        auto* group = new QGroupBox(title, boxes);
        auto* column = new QVBoxLayout(group);
        column->setContentsMargins(4, 4, 4, 4);
        column->setSpacing(6);
        row->addWidget(group, 1, Qt::AlignTop);
        return std::pair{group, column};
    };
    // A whole-number setting: its range, step and the words around the number.
    auto spinBox = [this](QWidget* owner, const QString& name, int minimum, int maximum, int step,
                          const QString& prefix, const QString& suffix, double value,
                          const std::function<void(int)>& changed) {
        auto* field = new QSpinBox(owner);
        field->setObjectName(name);
        field->setRange(minimum, maximum);
        field->setSingleStep(step);
        field->setPrefix(prefix);
        field->setSuffix(suffix);
        field->setValue(static_cast<int>(value));
        connect(field, qOverload<int>(&QSpinBox::valueChanged), this, changed);
        return field;
    };

    auto [howMuch, howMuchColumn] = box(QStringLiteral("How much"));
    QSpinBox* step = spinBox(howMuch, QStringLiteral("stepPercent"), 1, 100, 1, QStringLiteral("Raise by "),
                             QStringLiteral("%"), settings_.stepPercent, [this](int value) { setStepPercent(value); });
    stepField_ = step;
    howMuchColumn->addWidget(step);
    howMuchColumn->addWidget(caption(QStringLiteral("Each bid goes up by this much."), howMuch));

    auto [limits, limitsColumn] = box(QStringLiteral("Limits"));
    auto* ceilingRow = new QHBoxLayout;
    ceilingTitle_ = plainLabel(QStringLiteral("Never above"), limits);
    ceilingRow->addWidget(ceilingTitle_);
    ceilingRow->addStretch();
    ceiling_ = new QLineEdit(limits);
    ceiling_->setPlaceholderText(QStringLiteral("no limit"));
    ceiling_->setFixedWidth(90);
    ceiling_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ceilingRow->addWidget(ceiling_);
    auto* currencyLabel = plainLabel(raiseSheetText(preview().currency), limits);
    setTextColor(currencyLabel, PlainColors::secondary(this));
    ceilingRow->addWidget(currencyLabel);
    limitsColumn->addLayout(ceilingRow);
    ceilingSubtitle_ = caption(QString(), limits);
    limitsColumn->addWidget(ceilingSubtitle_);
    QSpinBox* increase =
        spinBox(limits, QStringLiteral("maxIncrease"), 1, 200, 5, QStringLiteral("At most +"),
                QStringLiteral("% per run"), settings_.maxIncrease, [this](int value) { setMaxIncrease(value); });
    increaseField_ = increase;
    limitsColumn->addWidget(increase);
    limitsColumn->addWidget(caption(QStringLiteral("A single run never raises a bid by more than this."), limits));

    auto [which, whichColumn] = box(QStringLiteral("Which keywords"));
    QSpinBox* popularity =
        spinBox(which, QStringLiteral("minPopularity"), 1, 5, 1, QStringLiteral("Min popularity "), QString(),
                static_cast<double>(settings_.minPopularity), [this](int value) { setMinPopularity(value); });
    popularityField_ = popularity;
    whichColumn->addWidget(popularity);
    whichColumn->addWidget(caption(QStringLiteral("Apple's search popularity from 1 to 5; 5 = most searched."), which));
    auto* skipRow = new QHBoxLayout;
    skip_ = new QCheckBox(raiseSheetText(BidHistoryText::skipToggleLabel(RaiseText::recentDays)), which);
    skipRow->addWidget(skip_);
    skipDetail_ = plainLabel(QString(), which);
    setTextColor(skipDetail_, PlainColors::orange());
    skipRow->addWidget(skipDetail_);
    skipRow->addStretch();
    const QString help = raiseSheetText(std::string(RaiseExplain::recentSkipHelp));
    skip_->setToolTip(help);
    skipDetail_->setToolTip(help);
    whichColumn->addLayout(skipRow);

    connectSkipAndCeiling();
    return boxes;
}

QWidget* RaiseBidsSheet::buildControlCard(QWidget* parent) {
    const BidSheetLook shown = sheetLook();
    const LookTheme theme = shown.theme(this);
    auto* card = new BidCard(0, 0, 0, parent);
    auto cell = [&](QWidget* owner, const QString& title, const QString& subtitle, QWidget* control, QLabel** titleOut,
                    QLabel** subtitleOut) {
        auto* box = new QWidget(owner);
        box->setMinimumHeight(58);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(10);
        QLabel* titleLabel = nullptr;
        QLabel* subtitleLabel = nullptr;
        row->addWidget(raiseSheetLabels(titleLabel, subtitleLabel, title, subtitle, shown.limits, box), 1);
        setTextColor(subtitleLabel, theme.text2);
        control->setParent(box);
        row->addWidget(control, 0, Qt::AlignVCenter);
        if (titleOut) *titleOut = titleLabel;
        if (subtitleOut) *subtitleOut = subtitleLabel;
        return box;
    };
    auto pair = [&](QWidget* left, QWidget* right) {
        auto* rowWidget = new QWidget(card);
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        left->setParent(rowWidget);
        right->setParent(rowWidget);
        row->addWidget(left, 1);
        row->addWidget(raiseSheetDivider(theme, rowWidget));
        row->addWidget(right, 1);
        return rowWidget;
    };

    auto* step = new LookStepperField(raiseSheetWhole(settings_.stepPercent) + QStringLiteral("%"),
                                      settings_.stepPercent, 1, 100, 1, 46);
    connect(step, &LookStepperField::valueChanged, this, [this, step](double value) {
        step->setText(raiseSheetWhole(value) + QStringLiteral("%"));
        setStepPercent(value);
    });
    stepField_ = step;

    QWidget* ceilingBox = buildCeilingBox(shown.limits, theme);
    QWidget* increase = buildIncreaseStepper(shown.limits.increaseWidth);
    QWidget* popularityBox = buildPopularityControl(shown.limits.popularitySpacing, shown.limits.popularityWidth);
    skip_ = new QCheckBox;

    card->column()->addWidget(
        pair(cell(card, QStringLiteral("Raise each bid by"), QStringLiteral("Each bid goes up by this much."), step,
                  nullptr, nullptr),
             cell(card, QStringLiteral("Never above"), QString(), ceilingBox, &ceilingTitle_, &ceilingSubtitle_)));
    card->column()->addWidget(new LookHairline(card));
    card->column()->addWidget(
        pair(cell(card, QStringLiteral("At most per run"),
                  QStringLiteral("One run never raises a bid by more than this."), increase, nullptr, nullptr),
             cell(card, QStringLiteral("Minimum popularity"),
                  QStringLiteral("Apple's search popularity, 1 to 5. 5 is the most searched."), popularityBox, nullptr,
                  nullptr)));
    card->column()->addWidget(new LookHairline(card));
    QLabel* skipTitle = nullptr;
    QWidget* skipRow = cell(card, QString(), QStringLiteral("Rank and share need a few days to show a raise."), skip_,
                            &skipTitle, nullptr);
    skipDetail_ = skipTitle;
    skipRow->setToolTip(raiseSheetText(std::string(RaiseExplain::recentSkipHelp)));
    card->column()->addWidget(skipRow);

    connectSkipAndCeiling();
    return card;
}

QWidget* RaiseBidsSheet::buildSettingsPane(QWidget* parent) {
    const BidSheetLook shown = sheetLook();
    const LookTheme theme = shown.theme(this);
    auto* pane = new QWidget(parent);
    pane->setObjectName(QStringLiteral("settingsPane"));
    pane->setFixedWidth(250);
    pane->setAutoFillBackground(true);
    QPalette panePalette = pane->palette();
    panePalette.setColor(QPalette::Window, theme.canvas.value_or(theme.card));
    pane->setPalette(panePalette);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(18, 20, 18, 20);
    column->setSpacing(14);
    auto* title = new QLabel(QStringLiteral("Raise bids"), pane);
    title->setFont(pixelFont(18, QFont::Bold));
    column->addWidget(title);

    auto* stepCard = new BidCard(12, 12, 4, pane);
    auto* stepTitle = new QLabel(QStringLiteral("Raise each bid by"), stepCard);
    stepTitle->setFont(pixelFont(11.5, QFont::Medium));
    setTextColor(stepTitle, theme.text2);
    stepCard->column()->addWidget(stepTitle);
    auto* stepRow = new QHBoxLayout;
    auto roundButton = [&](const char* symbol) {
        auto* button = new QToolButton(stepCard);
        button->setFixedSize(28, 28);
        button->setAutoRaise(true);
        Symbols::apply(button, symbol, theme.accent);
        button->setIconSize(QSize(12, 12));
        button->setStyleSheet(QStringLiteral("QToolButton { border-radius: 14px; background: %1; }")
                                  .arg(theme.accentSoft.name(QColor::HexArgb)));
        return button;
    };
    minus_ = roundButton("minus");
    plus_ = roundButton("plus");
    stepValue_ = new QLabel(stepCard);
    QFont big = pixelFont(32, QFont::Black);
    stepValue_->setFont(big);
    setTextColor(stepValue_, theme.accent);
    stepValue_->setAlignment(Qt::AlignCenter);
    stepRow->addWidget(minus_);
    stepRow->addWidget(stepValue_, 1);
    stepRow->addWidget(plus_);
    stepCard->column()->addLayout(stepRow);
    connect(minus_, &QAbstractButton::clicked, this,
            [this] { setStepPercent(std::max(settings_.stepPercent - 1, 1.0)); });
    connect(plus_, &QAbstractButton::clicked, this,
            [this] { setStepPercent(std::min(settings_.stepPercent + 1, 100.0)); });
    column->addWidget(stepCard);

    auto limitRow = [&](const QString& titleText, const QString& subtitleText, QWidget* control, QLabel** titleOut,
                        QLabel** subtitleOut) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        QLabel* titleLabel = nullptr;
        QLabel* subtitleLabel = nullptr;
        row->addWidget(raiseSheetLabels(titleLabel, subtitleLabel, titleText, subtitleText, shown.limits, pane), 1);
        setTextColor(subtitleLabel, theme.text2);
        // The pane is narrow: the texts wrap beside the control and keep the height they need.
        const int blockWidth = std::max(60, 214 - control->sizeHint().width() - 6);
        titleLabel->setWordWrap(true);
        titleLabel->setMinimumHeight(std::max(0, titleLabel->heightForWidth(blockWidth)));
        subtitleLabel->setMinimumHeight(std::max(0, subtitleLabel->heightForWidth(blockWidth)));
        control->setParent(pane);
        row->addWidget(control, 0, Qt::AlignVCenter);
        if (titleOut) *titleOut = titleLabel;
        if (subtitleOut) *subtitleOut = subtitleLabel;
        return row;
    };
    auto* limits = new QVBoxLayout;
    limits->setSpacing(12);
    limits->addLayout(limitRow(QStringLiteral("Never above"), QString(), buildCeilingBox(shown.limits, theme),
                               &ceilingTitle_, &ceilingSubtitle_));
    limits->addLayout(limitRow(QStringLiteral("At most per run"), QStringLiteral("Safety limit for one run"),
                               buildIncreaseStepper(shown.limits.increaseWidth), nullptr, nullptr));
    limits->addLayout(limitRow(QStringLiteral("Minimum popularity"), QStringLiteral("1 to 5, 5 = most searched"),
                               buildPopularityControl(shown.limits.popularitySpacing, shown.limits.popularityWidth),
                               nullptr, nullptr));

    skip_ = new QCheckBox;
    skip_->setToolTip(raiseSheetText(std::string(RaiseExplain::recentSkipHelp)));
    limits->addLayout(limitRow(raiseSheetText(BidHistoryText::skipToggleLabel(RaiseText::recentDays)), QString(), skip_,
                               nullptr, &skipDetail_));
    column->addLayout(limits);
    column->addStretch(1);

    sentence_ = plainLabel(QString(), pane);
    sentence_->setWordWrap(true);
    sentence_->setFont(pixelFont(11));
    setTextColor(sentence_, theme.text2);
    column->addWidget(sentence_);
    auto* nothingYet =
        plainLabel(QStringLiteral("Nothing changes in Apple Ads until you confirm in the next step."), pane);
    nothingYet->setWordWrap(true);
    nothingYet->setFont(pixelFont(11));
    setTextColor(nothingYet, theme.text2);
    column->addWidget(nothingYet);
    testModeLabel_ = new TestModeLabel(11.5, QFont::Medium, true, pane);
    column->addWidget(testModeLabel_);

    connectSkipAndCeiling();

    // The hairline along the pane's trailing edge.
    QWidget* edge = raiseSheetDivider(theme, parent);
    auto* wrapper = new QWidget(parent);
    auto* wrapperRow = new QHBoxLayout(wrapper);
    wrapperRow->setContentsMargins(0, 0, 0, 0);
    wrapperRow->setSpacing(0);
    pane->setParent(wrapper);
    edge->setParent(wrapper);
    wrapperRow->addWidget(pane);
    wrapperRow->addWidget(edge);
    return wrapper;
}

QWidget* RaiseBidsSheet::buildCeilingBox(const BidSheetLook::Limits& limits, const LookTheme& theme) {
    auto* ceilingBox = new QWidget;
    auto* ceilingRow = new QHBoxLayout(ceilingBox);
    ceilingRow->setContentsMargins(0, 0, 0, 0);
    ceilingRow->setSpacing(4);
    auto* field = new LookTextField(QStringLiteral("no limit"), limits.ceilingWidth, Qt::AlignRight, ceilingBox);
    ceiling_ = field->lineEdit();
    ceilingRow->addWidget(field);
    auto* currencyLabel = plainLabel(raiseSheetText(preview().currency), ceilingBox);
    if (limits.currencySize) currencyLabel->setFont(pixelFont(*limits.currencySize));
    setTextColor(currencyLabel, theme.text2);
    ceilingRow->addWidget(currencyLabel);
    return ceilingBox;
}

QWidget* RaiseBidsSheet::buildIncreaseStepper(int minWidth) {
    auto increaseText = [](double value) { return QStringLiteral("+") + raiseSheetWhole(value) + QStringLiteral("%"); };
    auto* increase =
        new LookStepperField(increaseText(settings_.maxIncrease), settings_.maxIncrease, 1, 200, 5, minWidth);
    connect(increase, &LookStepperField::valueChanged, this, [this, increase, increaseText](double value) {
        increase->setText(increaseText(value));
        setMaxIncrease(value);
    });
    increaseField_ = increase;
    return increase;
}

QWidget* RaiseBidsSheet::buildPopularityControl(int spacing, int stepperWidth) {
    auto* popularityBox = new QWidget;
    auto* popularityRow = new QHBoxLayout(popularityBox);
    popularityRow->setContentsMargins(0, 0, 0, 0);
    popularityRow->setSpacing(spacing);
    auto* dots = new PopularityDots(settings_.minPopularity, popularityBox);
    popularityDots_ = dots;
    popularityRow->addWidget(dots);
    const auto minimum = static_cast<double>(settings_.minPopularity);
    auto* popularity = new LookStepperField(raiseSheetWhole(minimum), minimum, 1, 5, 1, stepperWidth, popularityBox);
    connect(popularity, &LookStepperField::valueChanged, this, [this, popularity, dots](double value) {
        popularity->setText(raiseSheetWhole(value));
        dots->setValue(static_cast<std::int64_t>(value));
        setMinPopularity(static_cast<std::int64_t>(value));
    });
    popularityField_ = popularity;
    popularityRow->addWidget(popularity);
    return popularityBox;
}

void RaiseBidsSheet::connectSkipAndCeiling() {
    skip_->setChecked(settings_.skipRecent);
    connect(skip_, &QCheckBox::toggled, this, &RaiseBidsSheet::setSkipRecent);
    ceiling_->setText(raiseSheetText(settings_.maxBidText));
    connect(ceiling_, &QLineEdit::textChanged, this, &RaiseBidsSheet::setMaxBidText);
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
        previewColumns_ = {QStringLiteral("Keyword"), QStringLiteral("Country"), QStringLiteral("Current"),
                           QStringLiteral("New"),     QStringLiteral("Change"),  QStringLiteral("Limit"),
                           QStringLiteral("Reason")};
        table_ = BidSheetChrome::plainPreviewTable(previewColumns_, {0, 60, 80, 80, 135, 110, 0}, 200, area);
        previewStack_->addWidget(table_);
        return area;
    }

    QWidget* listFrame = nullptr;
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    lines_ = LookPreviewList::makeLines(scroll);
    if (shown.previewHead) {
        auto* card = new BidCard(0, 0, 0, area);
        card->setMinimumHeight(160);
        listHead_ = new QWidget(card);
        card->column()->addWidget(listHead_);
        card->column()->addWidget(new LookHairline(card));
        scroll->setParent(card);
        card->column()->addWidget(scroll, 1);
        listFrame = card;
    } else {
        scroll->setParent(area);
        listFrame = scroll;
    }
    previewStack_->addWidget(listFrame);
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
    if (sentence_) sentence_->setText(sentence);
    if (testModeLabel_) testModeLabel_->setVisible(shownTestMode());

    if (applyState_.results && editor_ && !shown.settingsPane) {
        editor_->hide();
        editor_->deleteLater();
        editor_ = nullptr;
    }
    if (applyState_.results && shown.settingsPane && editor_) {
        // After an apply the panes give way to the header and the results.
        QTimer::singleShot(0, this, [this] { build(); });
        return;
    }

    if (editor_) {
        const bool invalid = current.ceilingInvalid;
        if (ceilingTitle_) {
            setTextColor(ceilingTitle_, invalid ? shown.inks(this).bad : palette().color(QPalette::WindowText));
        }
        if (ceilingSubtitle_) {
            ceilingSubtitle_->setText(
                invalid ? QStringLiteral("Type a number, or leave it empty for no ceiling.")
                : shown.themed
                    ? QStringLiteral("Optional ceiling. Leave empty for none.")
                    : QStringLiteral("Optional ceiling: no bid goes higher than this. Leave empty for none."));
        }
        if (auto* field = ceiling_ ? qobject_cast<LookTextField*>(ceiling_->parentWidget()) : nullptr) {
            field->setInvalid(invalid);
        }
        const std::optional<std::string> found =
            RaiseExplain::recentFoundText(static_cast<int>(current.split.skipped.size()));
        if (skipDetail_) {
            const QString label = raiseSheetText(BidHistoryText::skipToggleLabel(RaiseText::recentDays));
            if (!shown.themed) {
                skipDetail_->setText(found ? raiseSheetText(*found) : QString());
            } else if (!shown.settingsPane) {
                skipDetail_->setText(found ? label + QStringLiteral(" ") + raiseSheetText(*found) : label);
            } else {
                skipDetail_->setText(found ? raiseSheetText(*found) : QStringLiteral("None found"));
            }
        }
        if (stepValue_)
            stepValue_->setText(QStringLiteral("+") + raiseSheetWhole(settings_.stepPercent) + QStringLiteral("%"));
        if (minus_) minus_->setEnabled(settings_.stepPercent > 1);
        if (plus_) plus_->setEnabled(settings_.stepPercent < 100);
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
    if (table_) {
        RaisePreviewFill::table(table_, rows, shown, this);
        return;
    }
    if (!lines_) return;
    LookPreviewList::clearLines(lines_);
    if (shown.previewHead) {
        limitColumnShown_ = RaisePreviewFill::showsLimitColumn(rows);
        previewColumns_ = RaisePreviewFill::columns(listHead_, lines_, rows, shown, this);
    } else {
        RaisePreviewFill::sentences(lines_, rows, shown, this);
    }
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

void RaiseBidsSheet::apply(std::vector<BidChange> changes) { startApply(std::move(changes), BidApplyFlow::Options{}); }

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
