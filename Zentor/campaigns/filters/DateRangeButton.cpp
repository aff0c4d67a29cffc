#include "Zentor/campaigns/filters/DateRangeButton.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/foundation/LiteralTitle.h"
#include "Zentor/foundation/PopoverPlacement.h"
#include "Zentor/foundation/TypedDateEdit.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "ZentorCore/drill/DateRangeMenu.h"

#include <utility>

namespace zentor {

namespace {

// A picker shows the calendar date with the same year, month and day as the UTC day, and
// gives back the UTC day of the date it shows.
QDate pickerDate(TimePoint day) { return QDate::fromString(QString::fromStdString(Days::string(day)), Qt::ISODate); }

TimePoint dayOf(const QDate& date) {
    return Days::parse(date.toString(Qt::ISODate).toStdString()).value_or(TimePoint{});
}

TypedDateEdit* rangeDateEdit(const char* name, QWidget* parent) {
    auto* edit = new TypedDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    // The date changes when the typing is done (Return, or leaving the field), not with every
    // key: a half-typed date must not quietly become another one.
    edit->setKeyboardTracking(false);
    // No lower limit: QDateEdit's own default stops at 1752.
    edit->setMinimumDate(QDate(100, 1, 1));
    return edit;
}

// The menu's checkmark, as a symbol so that its name stays readable on the action.
void markChecked(QAction* action, bool checked) {
    action->setIcon(checked ? Symbols::icon("checkmark") : QIcon());
    action->setIconVisibleInMenu(checked);
    action->setProperty(Symbols::property, checked ? QStringLiteral("checkmark") : QString());
}

}  // namespace

DateRangeButton::DateRangeButton(CampaignsRange& range, QWidget* parent) : QToolButton(parent), range_(range) {
    setObjectName(QStringLiteral("dateRangeButton"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Symbols::apply(this, "calendar");

    menu_ = new QMenu(this);
    menu_->setToolTipsVisible(true);
    for (const DateRangeMenu::Item& item : DateRangeMenu::presets(range_.rangeSpec())) {
        QAction* action = menu_->addAction(literalTitle(item.title));
        presetActions_.push_back(action);
        const ReportPreset preset = item.preset;
        connect(action, &QAction::triggered, this, [this, preset] {
            range_.setRangeSpec(ReportRangeSpec{preset, {}, {}});
        });
    }
    menu_->addSeparator();
    customAction_ = menu_->addAction(QString::fromUtf8(DateRangeMenu::customTitle));
    connect(customAction_, &QAction::triggered, this, &DateRangeButton::openCustom);
    setMenu(menu_);

    connect(&range_, &CampaignsRange::rangeSpecChanged, this, &DateRangeButton::follow);
    // The presets move with the day: the label and checkmarks are read again before showing.
    connect(menu_, &QMenu::aboutToShow, this, &DateRangeButton::follow);
    follow();
}

QDialog* DateRangeButton::customPopover() const { return popover_; }

bool DateRangeButton::event(QEvent* event) {
    // The tooltip names the days of today's range, which a button left open overnight would miss.
    if (event->type() == QEvent::ToolTip) follow();
    return QToolButton::event(event);
}

void DateRangeButton::follow() {
    const ReportRangeSpec& spec = range_.rangeSpec();
    const TimePoint today = range_.today();
    setText(literalTitle(DateRangeMenu::label(spec, today)));
    setToolTip(QString::fromStdString(DateRangeMenu::tooltip(spec, today)));
    const std::vector<DateRangeMenu::Item> items = DateRangeMenu::presets(spec);
    for (std::size_t i = 0; i < items.size() && i < presetActions_.size(); ++i)
        markChecked(presetActions_[i], items[i].checked);
    markChecked(customAction_, DateRangeMenu::customChecked(spec));
    updateGeometry();
}

void DateRangeButton::buildPopover() {
    // A dialog in a popup window: Return answers its default button and Escape closes it.
    popover_ = new QDialog(this, Qt::Popup);
    popover_->setObjectName(QStringLiteral("customRangePopover"));
    // The click that closes the popover on its button must not open the menu again.
    popover_->setAttribute(Qt::WA_NoMouseReplay);
    popover_->setFixedWidth(260);
    keepPlacedBelow(popover_, this);
    auto* column = new QVBoxLayout(popover_);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    QLabel* title = plainLabel(QString::fromLatin1(DateRangeMenu::popoverTitle), popover_);
    title->setFont(pixelFont(13, QFont::DemiBold));
    column->addWidget(title);

    auto* pickers = new QFormLayout();
    pickers->setContentsMargins(0, 0, 0, 0);
    from_ = rangeDateEdit("fromDate", popover_);
    to_ = rangeDateEdit("toDate", popover_);
    pickers->addRow(QStringLiteral("From"), from_);
    pickers->addRow(QStringLiteral("To"), to_);
    column->addLayout(pickers);

    QLabel* note = plainLabel(QString::fromStdString(DateRangeMenu::limitNote()), popover_);
    note->setObjectName(QStringLiteral("rangeLimitNote"));
    note->setWordWrap(true);
    note->setFont(pixelFont(11));
    note->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(note);

    refused_ = plainLabel(QString(), popover_);
    refused_->setObjectName(QStringLiteral("refusedDateNote"));
    refused_->setWordWrap(true);
    refused_->setFont(pixelFont(11));
    setTextColor(refused_, PlainColors::red());
    refused_->hide();
    column->addWidget(refused_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), popover_);
    cancel_->setAutoDefault(false);
    apply_ = new QPushButton(QStringLiteral("Apply"), popover_);
    apply_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(apply_);
    column->addLayout(buttons);

    for (TypedDateEdit* edit : {from_, to_}) {
        // Keys reach the field's line edit; focus leaves from either.
        edit->installEventFilter(this);
        if (auto* line = edit->findChild<QLineEdit*>()) line->installEventFilter(this);
        connect(edit, &QDateEdit::dateChanged, refused_, &QWidget::hide);
    }

    connect(cancel_, &QPushButton::clicked, popover_, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &DateRangeButton::applyCustom);
}

void DateRangeButton::openCustom() {
    if (!popover_) buildPopover();
    const TimePoint today = range_.today();
    const DayRange shown = range_.rangeSpec().resolve(today);
    // Worked out at every opening, so a popover opened after midnight allows the new day.
    const QDate latest = pickerDate(today);
    from_->setMaximumDate(latest);
    to_->setMaximumDate(latest);
    from_->setDate(pickerDate(shown.start));
    to_->setDate(pickerDate(shown.end));
    refused_->hide();
    refusedOnLeaving_ = false;
    popover_->adjustSize();
    placeBelow(popover_, this);
    popover_->show();
    popover_->activateWindow();
}

bool DateRangeButton::eventFilter(QObject* watched, QEvent* event) {
    TypedDateEdit* edit = nullptr;
    for (TypedDateEdit* each : {from_, to_}) {
        if (each != nullptr && (watched == each || watched->parent() == each)) edit = each;
    }
    if (edit == nullptr) return QToolButton::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The field would put its last date back and "Apply" would take it: the typed text
        // stays for the user to correct, and nothing is applied.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && refuses(edit)) return true;
    } else if (event->type() == QEvent::FocusOut && refuses(edit)) {
        // Leaving puts the field's last date back; a click on "Apply" that moved the focus
        // applies nothing, so the date the field went back to is never taken unseen.
        refusedOnLeaving_ = QApplication::focusWidget() == apply_;
    } else if (event->type() == QEvent::FocusIn) {
        // Back in a field, the date shown is the one "Apply" takes: nothing is held back.
        refusedOnLeaving_ = false;
    }
    return QToolButton::eventFilter(watched, event);
}

bool DateRangeButton::refuses(TypedDateEdit* edit) {
    const QString typed = edit->typedText();
    if (edit->typedDate().isValid() && edit->hasAcceptableInput()) return false;
    const std::string field = edit == from_ ? "From" : "To";
    // The date the field keeps, written as the field writes it.
    const QString kept = QLocale().toString(edit->date(), edit->displayFormat());
    // A real day past the field's last one is named as such, not as "not a date".
    const QDate read = edit->locale().toDate(typed, edit->displayFormat());
    const std::string text = read.isValid() && read > edit->maximumDate()
                                 ? DateRangeMenu::refusedLaterDate(typed.toStdString(), field, kept.toStdString())
                                 : DateRangeMenu::refusedDate(typed.toStdString(), edit->displayFormat().toStdString(),
                                                              field, kept.toStdString());
    refused_->setText(QString::fromStdString(text));
    refused_->show();
    popover_->adjustSize();
    return true;
}

void DateRangeButton::applyCustom() {
    if (std::exchange(refusedOnLeaving_, false)) return;
    for (TypedDateEdit* edit : {from_, to_}) {
        if (refuses(edit)) return;
    }
    const TimePoint today = range_.today();
    // The typed days: a click on "Apply" may come before the fields have taken their text.
    range_.setRangeSpec(ReportRangeSpec::custom(dayOf(from_->typedDate()), dayOf(to_->typedDate()), today));
    popover_->accept();
}

}  // namespace zentor
