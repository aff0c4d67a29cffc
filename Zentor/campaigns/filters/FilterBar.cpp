/*
 * Lays out the filter and export controls in one row and keeps them in step with models it does
 * not own. A click writes to the campaigns model or the session, and their change signals lead
 * back to the follow methods, which read the state again. An export goes from requestExport,
 * through a wait if revenue is loading, to beginExport, which builds the file and opens a dialog,
 * and then to saveTo, which writes it. The waiting flag, its timer and the last seen loading state
 * decide when a delayed export starts, so the flag changes only through setWaiting.
 */
#include "Zentor/campaigns/filters/FilterBar.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

#include "Zentor/campaigns/filters/CountryFilterButton.h"
#include "Zentor/campaigns/filters/DateRangeButton.h"
#include "Zentor/campaigns/filters/FilterBarStyle.h"
#include "Zentor/campaigns/filters/StatusFilterButton.h"
#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/foundation/ExportFolder.h"
#include "Zentor/foundation/LiteralTitle.h"
#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/BusySpinner.h"
#include "Zentor/look/widgets/NoticeBox.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "ZentorCore/drill/CSV.h"
#include "ZentorCore/drill/CSVFile.h"
#include "ZentorCore/drill/FilterBarMenu.h"

#include <exception>
#include <optional>

namespace zentor {

namespace {

// Shared by the bar and the rank source row inside it, so the gaps look the same in both.
constexpr int barSpacing = 8;

QToolButton* menuButton(const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // InstantPopup opens the menu on a plain press, so the button needs no clicked handler of its
    // own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setAttribute(Qt::WA_MacSmallSize);
    return button;
}

}  // namespace

FilterBar::FilterBar(CampaignsModel& model, AppSession& session, TableKind kind, std::string label, Options options,
                     QWidget* parent)
    : LookWidget(parent),
      model_(model),
      session_(session),
      kind_(kind),
      label_(std::move(label)),
      options_(std::move(options)) {
    setObjectName(QStringLiteral("filterBar"));
    row_ = new QHBoxLayout(this);
    row_->setSpacing(barSpacing);

    status_ = new StatusFilterButton(*model_.filters(), this);
    row_->addWidget(status_);

    // Without this option country_ stays null, which restyle has to check for.
    if (options_.showCountry) {
        country_ = new CountryFilterButton(*model_.filters(), *model_.tree(), this, options_.localeId);
        row_->addWidget(country_);
    }
    date_ = new DateRangeButton(*model_.range(), this);
    row_->addWidget(date_);

    reset_ = new QToolButton(this);
    reset_->setObjectName(QStringLiteral("resetFilters"));
    reset_->setText(QString::fromLatin1(FilterBarMenu::resetFiltersTitle));
    reset_->setAutoRaise(true);
    // The click only writes the default filters; whether the button stays visible is settled in
    // followFilters, once filtersChanged arrives.
    connect(reset_, &QToolButton::clicked, this,
            [this] { model_.filters()->setFilters(CampaignsFilters::defaultFilters()); });
    row_->addWidget(reset_);
    row_->addStretch(1);

    // Creates rankSource_ but leaves placing it to the next line, after the stretch, so it sits
    // with the right-hand controls.
    buildRankSource();
    row_->addWidget(rankSource_);

    columns_ = menuButton("columnsMenu", this);
    columns_->setText(QString::fromLatin1(FilterBarMenu::columnsTitle));
    columns_->setToolTip(QString::fromLatin1(FilterBarMenu::columnsTooltip));
    Symbols::apply(columns_, "tablecells");
    auto* columnsMenu = new QMenu(columns_);
    // QMenu does not show the tooltips of its actions unless told to.
    columnsMenu->setToolTipsVisible(true);
    columns_->setMenu(columnsMenu);
    // Made when it opens: a toggle's own signal must never delete the menu's actions.
    connect(columnsMenu, &QMenu::aboutToShow, this, &FilterBar::rebuildColumnsMenu);
    row_->addWidget(columns_);

    export_ = new QToolButton(this);
    export_->setObjectName(QStringLiteral("exportCSV"));
    export_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    export_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    export_->setAttribute(Qt::WA_MacSmallSize);
    export_->setToolTip(QString::fromLatin1(FilterBarMenu::exportTooltip));
    // While waiting, the button's label is a spinner and "Waiting for revenue…".
    waitingLabel_ = new QWidget(export_);
    // The label lies over the button, so mouse events have to pass through it to the button below.
    waitingLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* waitingRow = new QHBoxLayout(waitingLabel_);
    waitingRow->setContentsMargins(6, 0, 6, 0);
    waitingRow->setSpacing(5);
    spinner_ = new BusySpinner(waitingLabel_);
    spinner_->setFixedSize(10, 10);
    waitingRow->addWidget(spinner_);
    waitingRow->addWidget(plainLabel(QString::fromUtf8(FilterBarMenu::waitingTitle), waitingLabel_));
    // A layout on the button itself stretches the waiting label across its whole face.
    auto* exportFill = new QHBoxLayout(export_);
    exportFill->setContentsMargins(0, 0, 0, 0);
    exportFill->addWidget(waitingLabel_);
    connect(export_, &QToolButton::clicked, this, &FilterBar::requestExport);
    row_->addWidget(export_);

    waitTimer_.setSingleShot(true);
    // With the default of 30000 ms, a waiting export starts at the latest 30 seconds after the
    // click.
    waitTimer_.setInterval(options_.revenueWait);
    // The export goes ahead with the revenue that has arrived so far.
    connect(&waitTimer_, &QTimer::timeout, this, [this] {
        if (waiting_) beginExport();
    });

    connect(model_.filters(), &CampaignsFilters::filtersChanged, this, &FilterBar::followFilters);
    // Both signals have the same signature, so one loop over member pointers can connect them.
    for (auto signal : {&CampaignsFilters::columnChoiceChanged, &CampaignsFilters::columnOrderSavedChanged})
        connect(model_.filters(), signal, this, &FilterBar::followColumns);
    for (auto signal : {&CampaignsRevenue::rcStateChanged, &CampaignsRevenue::rcConfiguredChanged,
                        &CampaignsRevenue::attributionChanged})
        connect(model_.revenue(), signal, this, &FilterBar::followColumns);
    // Two of these signals also drive followColumns above; here they are watched for the moment
    // loading ends.
    for (auto signal : {&CampaignsRevenue::rcStateChanged, &CampaignsRevenue::rcConfiguredChanged,
                        &CampaignsRevenue::kwLoadingChanged}) {
        connect(model_.revenue(), signal, this, &FilterBar::followRevenue);
    }
    connect(model_.revenue(), &CampaignsRevenue::rcRangeStampChanged, this, [this] {
        // RevenueCat now serves another range: the revenue waited for will not come.
        if (waiting_ && !model_.revenue()->revenueLoading(kind_.isKeywords())) setWaiting(false);
    });
    connect(session_.rank(), &RankRefresh::resultChanged, this, &FilterBar::followColumns);
    connect(session_.screenState(), &KeywordScreenState::rankSourceChanged, this, &FilterBar::followRankSource);

    // Start from the real state: if a load is already running now, its end must show up in
    // followRevenue as a change from true to false.
    lastRevenueLoading_ = model_.revenue()->revenueLoading(kind_.isKeywords());
    // Signals report only later changes, so the present state is pulled once here. These calls use
    // the widgets made above and must stay after them.
    followFilters();
    followColumns();
    followRankSource();
    followExport();
    restyle();
}

FilterBar::~FilterBar() = default;

// Null once the dialog is gone, as the QPointer clears itself. Defined here because reading the
// QPointer needs the full QFileDialog type, which the header only declares.
QFileDialog* FilterBar::saveDialog() const { return dialog_; }

QMessageBox* FilterBar::errorBox() const { return errorBox_; }

void FilterBar::buildRankSource() {
    rankSource_ = new QWidget(this);
    rankSource_->setObjectName(QStringLiteral("rankSource"));
    auto* row = new QHBoxLayout(rankSource_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(barSpacing);
    QLabel* text = plainLabel(QString::fromLatin1(FilterBarMenu::rankSourceText), rankSource_);
    text->setObjectName(QStringLiteral("rankSourceText"));
    text->setFont(pixelFont(12));
    text->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(text);

    auto* picker = new QWidget(rankSource_);
    picker->setObjectName(QStringLiteral("rankSourcePicker"));
    picker->setAccessibleName(QString::fromLatin1(FilterBarMenu::rankSourcePickerTitle));
    picker->setToolTip(QString::fromLatin1(FilterBarMenu::rankSourceTooltip));
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    // Exclusive, so checking one segment unchecks the one before it.
    rankGroup_ = new QButtonGroup(picker);
    rankGroup_->setExclusive(true);
    for (RankSource source : allRankSources()) {
        auto* segment = new QToolButton(picker);
        segment->setText(QString::fromStdString(title(source)));
        segment->setCheckable(true);
        segment->setAttribute(Qt::WA_MacSmallSize);
        segment->setToolTip(picker->toolTip());
        // The button id is the enum's own number: idClicked casts it back and followRankSource
        // looks the segment up by it. No source may have the value -1, which Qt takes as a request
        // to choose an id itself.
        rankGroup_->addButton(segment, static_cast<int>(source));
        segments->addWidget(segment);
    }
    // idClicked comes from user clicks and not from setChecked, so followRankSource cannot write
    // the source back.
    connect(rankGroup_, &QButtonGroup::idClicked, this,
            [this](int id) { session_.screenState()->setRankSource(static_cast<RankSource>(id)); });
    row->addWidget(picker);
}

void FilterBar::setTable(std::vector<DrillRow> rows, TableKind kind, std::string label) {
    setTable(std::make_shared<const std::vector<DrillRow>>(std::move(rows)), kind, std::move(label));
}

void FilterBar::setTable(SharedDrillRows rows, TableKind kind, std::string label) {
    setTable(OrderedDrillRows(std::move(rows)), kind, std::move(label));
}

// The other two overloads end here. While the label stays the same a wait goes on, and the export
// then takes the rows set last, since beginExport reads rows_ only when it runs.
void FilterBar::setTable(OrderedDrillRows rows, TableKind kind, std::string label) {
    rows_ = std::move(rows);
    // Compared before label_ is overwritten below; afterwards the two could no longer be told
    // apart.
    const bool otherTable = label != label_;
    kind_ = kind;
    label_ = std::move(label);
    if (otherTable && waiting_) setWaiting(false);
    // The new kind may have another loading state. If the old kind was loading and the new one is
    // not, keeping the old value would make the next followRevenue take the switch for the end of
    // a load.
    lastRevenueLoading_ = model_.revenue()->revenueLoading(kind_.isKeywords());
    followColumns();
    followExport();
}

// Defined here because turning a StatusFilterButton pointer into a QToolButton pointer needs the
// full class.
QToolButton* FilterBar::statusButton() const { return status_; }

void FilterBar::followFilters() {
    const DrillFilters& filters = model_.filters()->filters();
    reset_->setVisible(FilterBarMenu::showsReset(filters, CampaignsFilters::defaultFilters()));
}

ColumnAvailability FilterBar::availability() const {
    // A rank result counts only for keyword tables; for other kinds it is ignored even if the
    // session holds one.
    const bool rankLoaded = kind_.isKeywords() && session_.rank()->result() != nullptr;
    return model_.rows()->columnAvailability(rows_, rankLoaded, kind_.isKeywords());
}

// Updates just the rank source's visibility. The columns menu needs no update here, as it is
// rebuilt each time it opens.
void FilterBar::followColumns() {
    const std::set<DrillColumn> chosen =
        FilterBarMenu::chosenColumns(model_.filters()->chosenColumns(kind_.screenKind()), kind_);
    rankSource_->setVisible(FilterBarMenu::showsRankSource(kind_, availability(), chosen));
}

void FilterBar::rebuildColumnsMenu() {
    QMenu* menu = columns_->menu();
    // Also deletes the old actions, which the menu owns, along with their connections.
    menu->clear();
    const std::set<DrillColumn> chosen =
        FilterBarMenu::chosenColumns(model_.filters()->chosenColumns(kind_.screenKind()), kind_);
    for (const FilterBarMenu::ColumnToggle& toggle : FilterBarMenu::columnToggles(
             kind_, model_.filters()->savedOrder(kind_.screenKind()), availability(), chosen)) {
        QAction* action = menu->addAction(literalTitle(toggle.title));
        action->setCheckable(true);
        // Set before toggled is connected, so filling the menu does not write the state back as a
        // user's choice.
        action->setChecked(toggle.on);
        action->setEnabled(toggle.enabled);
        action->setData(QString::fromStdString(rawValue(toggle.column)));
        // Captured by value, because the handler runs long after the loop variable is gone.
        const DrillColumn column = toggle.column;
        connect(action, &QAction::toggled, this, [this, column](bool on) {
            model_.filters()->setColumn(column, on, kind_.screenKind(), kind_.showAdGroup());
        });
    }
    menu->addSeparator();
    QAction* reset = menu->addAction(QString::fromLatin1(FilterBarMenu::resetColumnsTitle));
    connect(reset, &QAction::triggered, this, [this] { model_.filters()->resetColumns(kind_.screenKind()); });
}

void FilterBar::followRankSource() {
    // The lookup gives null for a source without a segment; the checked segment then stays as it
    // is.
    if (QAbstractButton* segment = rankGroup_->button(static_cast<int>(session_.screenState()->rankSource()))) {
        // Keeps the group silent during a change that did not come from the user; the group still
        // unchecks the previous segment.
        const QSignalBlocker quiet(rankGroup_);
        segment->setChecked(true);
    }
}

// Acts on the change from loading to not loading, not on the state itself. Going from true to
// false during a wait starts the export; a second signal for the same load sees false twice and
// does nothing.
void FilterBar::followRevenue() {
    const bool loading = model_.revenue()->revenueLoading(kind_.isKeywords());
    const bool ended = lastRevenueLoading_ && !loading;
    // Stored even when no export waits, so a later wait compares against the current state.
    lastRevenueLoading_ = loading;
    if (ended && waiting_) beginExport();
}

void FilterBar::followExport() {
    // Disabled during a wait, so a second click cannot restart the timer.
    export_->setEnabled(!rows_.empty() && !waiting_);
    waitingLabel_->setVisible(waiting_);
    spinner_->setVisible(waiting_);
    if (waiting_) {
        // Text and icon are emptied so that they do not paint beneath the waiting label.
        export_->setText(QString());
        export_->setIcon(QIcon());
        export_->setProperty(Symbols::property, QString());
    } else {
        export_->setText(QString::fromLatin1(FilterBarMenu::exportTitle));
        Symbols::apply(export_, "square.and.arrow.up");
    }
}

// The one place that changes waiting_, which keeps the timer and the button's look in step with
// it.
void FilterBar::setWaiting(bool on) {
    waiting_ = on;
    // The wait starts afresh with every change of the flag.
    waitTimer_.stop();
    if (on) waitTimer_.start();
    followExport();
}

void FilterBar::requestExport() {
    if (model_.revenue()->revenueLoading(kind_.isKeywords())) {
        setWaiting(true);
        // The export resumes from followRevenue or the timer, whichever comes first.
        return;
    }
    beginExport();
}

void FilterBar::beginExport() {
    // Ends the wait first, so that neither the timer nor the end of loading can start the same
    // export again.
    setWaiting(false);
    // Every column of the table's kind, not only the shown ones, named as the table names them.
    fileData_ = CSVFile::build(rows_.inOrder(), kind_, model_.rows()->rowMask(), options_.localeId).data;
    const std::string& adamId = session_.key().adamId;
    const AppModel* app = session_.model();
    // Without an app model the id stands in for the name: "123" gives "App 123".
    const std::string appName = app ? app->metadata()->appName(adamId) : "App " + adamId;
    // With no result loaded yet, both dates go into the file name as empty strings.
    const auto& result = model_.tree()->result();
    fileName_ = CSV::fileName(appName, label_, result ? Days::string(result->range.start) : std::string(),
                              result ? Days::string(result->range.end) : std::string());

    // Only one save dialog at a time; the older one would otherwise offer a name that no longer
    // matches fileData_.
    if (dialog_) dialog_->close();
    auto* dialog = new QFileDialog(window(), QString::fromLatin1(FilterBarMenu::exportTitle));
    // The dialog deletes itself when closed, and dialog_ then turns null.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("CSV (*.csv)"));
    // The dialog adds the suffix back to whatever name the user keeps or types.
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setDirectory(ExportFolder::start(session_.defaults().get()));
    dialog->selectFile(QString::fromStdString(FilterBarMenu::proposedName(fileName_)));
    connect(dialog, &QFileDialog::fileSelected, this, &FilterBar::saveTo);
    dialog_ = dialog;
    // open returns at once, unlike exec, so the save continues in saveTo when fileSelected
    // arrives.
    dialog->open();
}

void FilterBar::saveTo(const QString& path) {
    // An empty path writes nothing and emits no exportWritten.
    if (path.isEmpty()) return;
    const std::string target = path.toStdString();
    runThenApplyOnMainThread(
        session_.workerPool(), this,
        [target, data = fileData_]() -> std::optional<std::string> {
            // A failure travels back as text, and an empty optional means success. The task works
            // on its own copies of path and data, so a new export may replace fileData_ while this
            // one is being written.
            try {
                CSVFile{data}.write(target);
                return std::nullopt;
            } catch (const std::exception& error) {
                return std::string(error.what());
            }
        },
        [this, path](std::optional<std::string> error) {
            // Tests whether there is an error, not its text, so an empty message still counts as a
            // failure. The folder is remembered only after a successful write.
            if (error)
                showWriteError(QString::fromStdString(*error));
            else
                ExportFolder::remember(session_.defaults().get(), path);
            emit exportWritten(!error);
        });
}

void FilterBar::showWriteError(const QString& sentence) {
    // A new failure replaces the message of the last one instead of stacking on it.
    if (errorBox_) errorBox_->close();
    errorBox_ = openNotice(window(), QString::fromLatin1(FilterBarMenu::exportTitle), sentence, true);
}

void FilterBar::lookChangedEvent() { restyle(); }

void FilterBar::restyle() {
    const int padding = filterBarPadding(look());
    row_->setContentsMargins(padding, 0, padding, 8);
    // The bold look draws its buttons as capsules.
    const LookTheme colors = theme();
    const QString capsule = filterBarButtonStyle(colors);
    // The cast gives the list a single element type, which the loop needs to deduce it.
    for (QToolButton* button : {static_cast<QToolButton*>(status_), columns_, export_}) button->setStyleSheet(capsule);
    if (country_) country_->setStyleSheet(capsule);
    date_->setStyleSheet(capsule);
    spinner_->setColor(colors.text2);
}

}  // namespace zentor
