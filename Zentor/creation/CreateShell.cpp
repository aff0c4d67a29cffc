#include "Zentor/creation/CreateShell.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateListText.h"
#include "Zentor/creation/CreateLook.h"
#include "Zentor/creation/CreateResultView.h"
#include "Zentor/creation/CreateSymbolLabel.h"
#include "Zentor/creation/model/CreateShellText.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/Pasteboard.h"
#include "Zentor/look/CalmStyles.h"
#include "Zentor/look/LookSheetParts.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/TestModeSwitch.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/BusySpinner.h"
#include "Zentor/look/widgets/ReadingTabOrder.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/session/AppSession.h"
#include "ZentorCore/creation/CreationValidator.h"

#include <algorithm>

namespace zentor {

namespace {

using Step = CreateFlow::Step;

const QString spendWarning = QStringLiteral(
    "This will start spending as soon as it is created. Go back and choose Paused if you do not want that.");
const QString liveWarning = QStringLiteral(
    "These keywords are active as soon as they are added. If this ad group is running, they can start spending "
    "right away.");

// A full-width banner: a symbol and white semibold text on a rounded red or orange panel.
QWidget* banner(const std::string& symbol, const QString& text, const QColor& fill, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("createBanner"));
    frame->setStyleSheet(
        QStringLiteral("QFrame#createBanner { background: %1; border-radius: 8px; }").arg(fill.name(QColor::HexRgb)));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 10, 10, 10);
    auto* label = new CreateSymbolLabel(symbol, text, 13, QFont::DemiBold, frame);
    label->setWordWrap(true);
    label->setColor(Qt::white);
    row->addWidget(label);
    return frame;
}

QString chipStyle(bool current, const QColor& fill, const QColor& text) {
    return QStringLiteral("QLabel { border-radius: 9px; padding: 3px 9px; background: %1; color: %2; }")
        .arg(current ? fill.name(QColor::HexArgb) : QStringLiteral("transparent"), text.name(QColor::HexArgb));
}

}  // namespace

CreateShell::CreateShell(AppSession* session, CreateFlow* flow, NameMask* mask, QWidget* parent)
    : LookWidget(parent), session_(session), flow_(flow), mask_(mask) {
    setObjectName(QStringLiteral("createShell"));
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);

    auto* main = new QWidget(this);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    buildHeader(column);

    scroll_ = new QScrollArea(main);
    // Tab goes from field to field; the area scrolls to the field with focus.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll_);
    content->setObjectName(QStringLiteral("createContent"));
    auto* pages = new QVBoxLayout(content);
    pages->setContentsMargins(0, 0, 4, 0);
    pages->setSpacing(14);
    pages->setAlignment(Qt::AlignTop);
    formPage_ = new QWidget(content);
    auto* formColumn = new QVBoxLayout(formPage_);
    formColumn->setContentsMargins(0, 0, 0, 0);
    reviewPage_ = new QWidget(content);
    reviewColumn_ = new QVBoxLayout(reviewPage_);
    reviewColumn_->setContentsMargins(0, 0, 0, 0);
    reviewColumn_->setSpacing(12);
    reviewContent_ = new QWidget(reviewPage_);
    auto* reviewParts = new QVBoxLayout(reviewContent_);
    reviewParts->setContentsMargins(0, 0, 0, 0);
    reviewParts->setSpacing(12);
    reviewColumn_->addWidget(reviewContent_);
    result_ = new CreateResultView(mask, content);
    pages->addWidget(formPage_);
    pages->addWidget(reviewPage_);
    pages->addWidget(result_);
    pages->addStretch();
    scroll_->setWidget(content);
    column->addWidget(scroll_, 1);
    outer_->addWidget(main, 1);

    buildFooter();
    placeFooter();

    if (flow_) {
        connect(flow_, &CreateFlow::stepChanged, this, &CreateShell::showStep);
        connect(flow_, &CreateFlow::runningChanged, this, &CreateShell::updateFooter);
        connect(flow_, &CreateFlow::reportChanged, this, [this] {
            result_->setReport(flow_->report());
            updateFooter();
        });
    }
    if (mask_) connect(mask_, &NameMask::enabledChanged, this, &CreateShell::rebuildReview);
    if (session_ && session_->model()) {
        connect(session_->model(), &AppModel::dryRunChanged, this, [this] { testMode_->setVisible(shownTestMode()); });
    }
    testMode_->setVisible(shownTestMode());
    rebuildReview();
    showStep();
    lookChangedEvent();
}

void CreateShell::buildHeader(QVBoxLayout* column) {
    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    title_ = plainLabel(QString(), this);
    sentence_ = plainLabel(QString(), this);
    sentence_->setWordWrap(true);
    sentence_->setFont(pixelFont(12.5));
    testMode_ = new CreateSymbolLabel("testtube.2", QStringLiteral("Test mode: nothing will be sent"), 12.5,
                                      QFont::Medium, this);
    header->addWidget(title_);
    header->addWidget(sentence_);
    header->addWidget(testMode_);
    column->addLayout(header);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    const QStringList texts{QStringLiteral("1  Form"), QStringLiteral("2  Review"), QStringLiteral("3  Result")};
    for (int i = 0; i < texts.size(); ++i) {
        QLabel* chip = plainLabel(texts[i], this);
        chip->setObjectName(QStringLiteral("createStepChip"));
        chips_.push_back(chip);
        chips->addWidget(chip, 0, Qt::AlignVCenter);
        if (i + 1 < texts.size()) {
            auto* chevron = new QLabel(this);
            Symbols::apply(chevron, "chevron.right", 8, PlainColors::secondary(this));
            chips->addWidget(chevron, 0, Qt::AlignVCenter);
        }
    }
    chips->addStretch();
    column->addLayout(chips);
}

void CreateShell::buildFooter() {
    status_ = plainLabel(QString(), this);
    status_->setObjectName(QStringLiteral("createStatus"));
    status_->setWordWrap(true);
    status_->setFont(pixelFont(12));
    // At most two lines, always at the height its lines need.
    status_->setMaximumHeight(2 * QFontMetrics(status_->font()).lineSpacing() + 2);

    buttons_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    testSwitch_ = TestModeSwitch::make(session_ ? session_->model() : nullptr, buttons_);
    if (testSwitch_) {
        row->addWidget(testSwitch_);
        row->addSpacing(6);
    }
    cancel_ = new QPushButton(QStringLiteral("Cancel"), buttons_);
    review_ = new QPushButton(QStringLiteral("Review\u2026"), buttons_);
    back_ = new QPushButton(QStringLiteral("Back"), buttons_);
    create_ = new QPushButton(createTitle_, buttons_);
    copy_ = new QPushButton(QStringLiteral("Copy failed lines"), buttons_);
    copy_->setToolTip(QStringLiteral(
        "Copies the keywords that did not work, one per line, so you can paste them into the sheet again"));
    done_ = new QPushButton(QStringLiteral("Done"), buttons_);
    for (QPushButton* button : {cancel_, review_, back_, create_, copy_, done_}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    spinner_ = new BusySpinner(create_);
    spinner_->hide();

    connect(cancel_, &QPushButton::clicked, this, &CreateShell::closeRequested);
    connect(done_, &QPushButton::clicked, this, &CreateShell::closeRequested);
    connect(review_, &QPushButton::clicked, this, [this] {
        if (flow_ && plan_) flow_->setStep(Step::review);
    });
    connect(back_, &QPushButton::clicked, this, [this] {
        if (flow_ && !flow_->running()) flow_->setStep(Step::form);
    });
    connect(create_, &QPushButton::clicked, this, &CreateShell::create);
    connect(copy_, &QPushButton::clicked, this, [this] {
        if (flow_ && flow_->report()) copyToPasteboard(flow_->report()->failedLinesText());
    });
}

// The styled looks put the status and buttons on the look's sheet footer; the classic look on
// a divider and a plain row.
void CreateShell::placeFooter() {
    const AppLook current = look();
    if (footerLook_ == current) return;
    footerLook_ = current;
    QWidget* old = footer_;
    status_->setParent(this);
    buttons_->setParent(this);
    if (CreateLook::styled(*this)) {
        footer_ = new LookSheetFooter(status_, buttons_, this);
    } else {
        footer_ = new QWidget(this);
        auto* column = new QVBoxLayout(footer_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* divider = new QFrame(footer_);
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Sunken);
        column->addWidget(divider);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(20, 12, 20, 12);
        row->setSpacing(10);
        row->addWidget(status_, 1, Qt::AlignVCenter);
        row->addSpacing(8);
        row->addWidget(buttons_, 0, Qt::AlignVCenter);
        column->addLayout(row);
    }
    status_->show();
    buttons_->show();
    outer_->addWidget(footer_);
    delete old;
}

void CreateShell::setTitle(const QString& title) { title_->setText(title); }

void CreateShell::setSentence(const QString& sentence) { sentence_->setText(sentence); }

void CreateShell::setForm(QWidget* form) {
    auto* column = static_cast<QVBoxLayout*>(formPage_->layout());
    CreateListText::clear(column);
    if (form) column->addWidget(form);
    orderTabs();
}

void CreateShell::setReview(QWidget* review) {
    if (sheetReview_) delete sheetReview_;
    sheetReview_ = review;
    if (review) reviewColumn_->addWidget(review);
    orderTabs();
}

void CreateShell::setPlan(const std::optional<CreationPlan>& plan) {
    if (plan_ == plan) return;
    plan_ = plan;
    rebuildReview();
    updateFooter();
}

void CreateShell::setFormHint(const QString& hint) {
    formHint_ = hint;
    updateFooter();
}

void CreateShell::setCreateTitle(const QString& title) {
    createTitle_ = title;
    updateFooter();
}

void CreateShell::setCurrency(const std::optional<std::string>& currency) {
    if (currency_ == currency) return;
    currency_ = currency;
    rebuildReview();
    updateFooter();
}

std::vector<std::string> CreateShell::problems() const {
    if (!plan_) return {};
    return CreationValidator::plan(*plan_, currency_);
}

bool CreateShell::escapeCancels() const { return !flow_ || flow_->step() == Step::form; }

bool CreateShell::testMode() const {
    AppModel* model = session_ ? session_->model() : nullptr;
    return model && model->dryRun();
}

bool CreateShell::shownTestMode() const {
    if (flow_ && flow_->runDryRun()) return *flow_->runDryRun();
    return testMode();
}

void CreateShell::create() {
    if (!plan_ || !flow_ || !session_) return;
    flow_->run(*plan_, session_, session_->model(), currency_);
}

QList<QWidget*> CreateShell::tabOrder() const {
    QList<QWidget*> order = ReadingTabOrder::of(scroll_->widget());
    // The footer is laid out anew for a look; its buttons come after the content.
    if (footer_) order << ReadingTabOrder::of(footer_);
    return order;
}

void CreateShell::orderTabs() { ReadingTabOrder::apply(tabOrder()); }

void CreateShell::focusFirstField() {
    if (QWidget* first = ReadingTabOrder::firstReachable(ReadingTabOrder::of(formPage_))) {
        first->setFocus(Qt::TabFocusReason);
    }
}

QStringList CreateShell::chipTexts() const {
    QStringList texts;
    for (QLabel* chip : chips_) texts << chip->text();
    return texts;
}

QString CreateShell::worstCaseText() const { return worstCase_ ? worstCase_->text() : QString(); }

bool CreateShell::createIsDestructive() const { return plan_ && plan_->createsEnabledItems(); }

void CreateShell::rebuildReview() {
    auto* column = static_cast<QVBoxLayout*>(reviewContent_->layout());
    CreateListText::clear(column);
    spendBanner_ = liveBanner_ = nullptr;
    summary_ = problemsCard_ = nullptr;
    worstCase_ = nullptr;
    reviewLines_.clear();
    problemLines_.clear();
    if (!plan_) return;

    const bool styled = CreateLook::styled(*this);
    const LookTheme palette = theme();
    if (plan_->createsEnabledItems()) {
        spendBanner_ = banner("exclamationmark.octagon.fill", spendWarning, PlainColors::red(), reviewContent_);
        column->addWidget(spendBanner_);
    }
    if (plan_->addsLiveKeywords()) {
        liveBanner_ = banner("exclamationmark.triangle.fill", liveWarning, PlainColors::orange(), reviewContent_);
        column->addWidget(liveBanner_);
    }

    summary_ = new CreateCard({}, 6, reviewContent_);
    QLabel* heading = plainLabel(QStringLiteral("What will happen"), summary_);
    heading->setFont(pixelFont(13, QFont::DemiBold));
    summary_->column()->addWidget(heading);
    for (const std::string& text : CreateSheetText::reviewLines(*plan_, CreateShellText::scrub(mask_))) {
        reviewLines_ << QString::fromStdString(text);
        auto* row = new QWidget(summary_);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* bullet = new QLabel(row);
        Symbols::apply(bullet, "circle.fill", 4, palette.text2);
        bullet->setContentsMargins(0, 5, 0, 0);
        QLabel* line = plainLabel(reviewLines_.back(), row);
        line->setFont(pixelFont(12.5));
        line->setWordWrap(true);
        layout->addWidget(bullet, 0, Qt::AlignTop);
        layout->addWidget(line, 1);
        summary_->column()->addWidget(row);
    }
    summary_->column()->addSpacing(4);
    worstCase_ = plainLabel(QString::fromStdString(CreateShellText::worstCaseLine(*plan_)), summary_);
    worstCase_->setWordWrap(true);
    if (plan_->worstCaseDailySpend()) {
        worstCase_->setFont(pixelFont(13, QFont::DemiBold));
    } else {
        worstCase_->setFont(pixelFont(12.5));
        setTextColor(worstCase_, PlainColors::secondary(this));
    }
    summary_->column()->addWidget(worstCase_);
    column->addWidget(summary_);

    const std::vector<std::string> found = problems();
    if (!found.empty()) {
        problemsCard_ = new CreateCard(
            [](const LookTheme& theme, bool styledLook) { return styledLook ? theme.bad.fill : PlainColors::red(); }, 4,
            reviewContent_);
        auto* heading = new CreateSymbolLabel("xmark.octagon.fill", QStringLiteral("Fix this before creating"), 13,
                                              QFont::DemiBold, problemsCard_);
        heading->setColor(styled ? palette.bad.text : PlainColors::red());
        problemsCard_->column()->addWidget(heading);
        const CreateSheetText::Shown shown =
            CreateSheetText::firstOf(found, CreateSheetText::problemLimit, CreateShellText::scrub(mask_));
        CreateSheetText::Shown bulleted = shown;
        for (std::string& problem : bulleted.lines) problem = "\u2022 " + problem;
        for (QLabel* line :
             CreateListText::addShown(problemsCard_->column(), bulleted, 12.5, problemsCard_, problemLines_)) {
            line->setWordWrap(true);
        }
        column->addWidget(problemsCard_);
    }
}

void CreateShell::showStep() {
    const Step step = flow_ ? flow_->step() : Step::form;
    formPage_->setVisible(step == Step::form);
    reviewPage_->setVisible(step == Step::review);
    if (step == Step::review) rebuildReview();
    // The result is built when the report arrives, not again for showing it.
    const bool showsResult = step == Step::result && flow_ && flow_->report();
    result_->setVisible(showsResult);

    const bool styled = CreateLook::styled(*this);
    const LookTheme palette = theme();
    QColor soft = palette.accent;
    soft.setAlphaF(0.15);
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const bool current = static_cast<int>(i) == static_cast<int>(step);
        QLabel* chip = chips_[i];
        chip->setFont(pixelFont(11.5, current ? QFont::DemiBold : QFont::Normal));
        const QColor text = current ? QWidget::palette().color(QPalette::WindowText)
                                    : (styled ? palette.text3 : PlainColors::secondary(this));
        chip->setStyleSheet(chipStyle(current, styled ? palette.accentSoft : soft, text));
    }
    updateFooter();
    orderTabs();
    if (shownStep_ != step) {
        // The first showing leaves the focus to the sheet as it opens.
        const bool moved = shownStep_.has_value();
        shownStep_ = step;
        if (moved) openStep(step);
    }
}

void CreateShell::openStep(Step step) {
    // A step opens at its top, where the review's warnings stand, not where the last one was.
    scroll_->verticalScrollBar()->setValue(0);
    // The button pressed to get here is gone: the focus goes where the step is read or
    // answered, never onto the footer's test-mode switch, which Space would flip.
    switch (step) {
        case Step::form: focusFirstField(); break;
        case Step::review:
            if (create_->isEnabled()) {
                create_->setFocus(Qt::OtherFocusReason);
            } else {
                // Nothing to press yet: the review itself, whose keys scroll it.
                scroll_->setFocus(Qt::OtherFocusReason);
            }
            break;
        case Step::result: done_->setFocus(Qt::OtherFocusReason); break;
    }
}

void CreateShell::updateFooter() {
    const Step step = flow_ ? flow_->step() : Step::form;
    const bool running = flow_ && flow_->running();
    const std::optional<CreationReport> report = flow_ ? flow_->report() : std::nullopt;
    const std::vector<std::string> found = step == Step::review ? problems() : std::vector<std::string>{};

    const CreateShellText::Status status =
        CreateShellText::footerStatus(step, plan_.has_value(), formHint_.toStdString(), found.size(), report);
    status_->setText(QString::fromStdString(status.text));
    const bool styled = CreateLook::styled(*this);
    setTextColor(status_, status.bad ? (styled ? theme().bad.text : PlainColors::red()) : CreateLook::text2(*this));

    testMode_->setVisible(shownTestMode());
    if (testSwitch_) {
        // The run keeps the mode it started with; the switch is for what is not sent yet.
        testSwitch_->setVisible(step != Step::result);
        testSwitch_->setEnabled(!running);
    }
    cancel_->setVisible(step == Step::form);
    review_->setVisible(step == Step::form);
    back_->setVisible(step == Step::review);
    create_->setVisible(step == Step::review);
    copy_->setVisible(step == Step::result && CreateShellText::offersCopyFailedLines(report));
    done_->setVisible(step == Step::result);

    review_->setEnabled(plan_.has_value());
    back_->setEnabled(!running);
    create_->setEnabled(plan_.has_value() && found.empty() && !running);
    create_->setText(running ? QString() : createTitle_);
    spinner_->setVisible(running);
    if (running)
        spinner_->move((create_->width() - spinner_->width()) / 2, (create_->height() - spinner_->height()) / 2);

    review_->setDefault(step == Step::form);
    create_->setDefault(step == Step::review);
    done_->setDefault(step == Step::result);
    styleButtons();
}

void CreateShell::styleButtons() {
    const AppLook current = look();
    const bool bold = current == AppLook::bold;
    const int height = std::max(create_->sizeHint().height(), 26);
    // A capsule needs the height its radius was worked out from.
    for (QPushButton* button : {cancel_, review_, back_, create_, copy_, done_}) button->setMinimumHeight(height);
    const QString radius = bold ? QString::number(height / 2) : QStringLiteral("6");
    auto prominent = [&](QPushButton* button, const QColor& fill) {
        button->setStyleSheet(
            QStringLiteral("QPushButton { border-radius: %1px; padding: 4px 14px; background: %2;"
                           " color: white; }"
                           "QPushButton:disabled { background: palette(mid); color: palette(button-text); }")
                .arg(radius, fill.name(QColor::HexRgb)));
    };
    const QColor accent = theme().accent;
    prominent(review_, accent);
    prominent(create_, createIsDestructive() ? PlainColors::red() : accent);
    create_->setProperty("destructive", createIsDestructive());
    for (QPushButton* button : {cancel_, back_, copy_, done_}) {
        button->setStyleSheet(
            bold ? QStringLiteral(
                       "QPushButton { border-radius: %1px; padding: 4px 14px; border: 1px solid palette(mid); }")
                       .arg(radius)
                 : QString());
    }
}

void CreateShell::lookChangedEvent() {
    if (!title_) return;
    FormTitle::apply(title_, 17, look());
    setTextColor(sentence_, CreateLook::text2(*this));
    testMode_->setColor(CreateLook::styled(*this) ? theme().warn.text : PlainColors::orange());
    placeFooter();
    rebuildReview();
    showStep();
}

}  // namespace zentor
