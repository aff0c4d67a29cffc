#include "Zentor/shell/UpdatedStatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include "Zentor/foundation/AppKeys.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/rank/RefreshRules.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>

#include <chrono>
#include <memory>

namespace zentor {

namespace UpdatedStatusText {

std::string status(const UpdatedStatusState& state, TimePoint now) {
    if (state.busy) return "Updating…";
    if (state.note) return *state.note;
    if (!state.updated) return {};
    return UpdatedLabel::text(*state.updated, now);
}

bool isStale(const UpdatedStatusState& state, TimePoint now) {
    return !state.busy && !state.note && state.updated && UpdatedLabel::isStale(*state.updated, now);
}

std::string help(const UpdatedStatusState& state, const std::function<std::string(TimePoint)>& formatDate) {
    if (state.busy) return state.progressText ? *state.progressText : std::string("Updating");
    if (!state.updated) return {};
    std::string text = "Updated " + formatDate(*state.updated);
    if (state.range) {
        text += "\nData: " + Days::string(state.range->start) + " to " + Days::string(state.range->end);
    }
    return text;
}

std::string localDateText(TimePoint date, const std::string& localeId) {
    const icu::Locale locale = localeId.empty() ? icu::Locale::getDefault() : icu::Locale(localeId.c_str());
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, locale));
    if (!format) return {};
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    format->format(static_cast<UDate>(ms), text);
    return toUTF8(text);
}

}  // namespace UpdatedStatusText

UpdatedStatus::UpdatedStatus(RefreshAction refresh, Clock clock, QWidget* parent)
    : QWidget(parent), refresh_(std::move(refresh)), clock_(std::move(clock)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    statusPart_ = new QWidget(this);
    statusPart_->setFixedWidth(175);
    auto* part = new QHBoxLayout(statusPart_);
    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(5);
    part->addStretch(1);
    progress_ = new QProgressBar(statusPart_);
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedSize(16, 6);
    QSizePolicy keep = progress_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keep);
    part->addWidget(progress_);
    checkmark_ = new QLabel(statusPart_);
    Symbols::apply(checkmark_, "checkmark", 10);
    QSizePolicy keepMark = checkmark_->sizePolicy();
    keepMark.setRetainSizeWhenHidden(true);
    checkmark_->setSizePolicy(keepMark);
    part->addWidget(checkmark_);
    status_ = plainLabel(QString(), statusPart_);
    status_->setObjectName(QStringLiteral("updatedStatusText"));
    status_->setFont(pixelFont(10));
    status_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    part->addWidget(status_);
    row->addWidget(statusPart_);

    refreshButton_ = new QToolButton(this);
    refreshButton_->setObjectName(QStringLiteral("refreshButton"));
    refreshButton_->setAutoRaise(true);
    refreshButton_->setAccessibleName(QStringLiteral("Refresh"));
    refreshButton_->setToolTip(AppKeys::help(QStringLiteral("Refresh"), AppKeys::refresh()));
    Symbols::apply(refreshButton_, "arrow.clockwise");
    connect(refreshButton_, &QToolButton::clicked, this, [this] {
        if (refresh_) refresh_();
    });
    row->addWidget(refreshButton_);

    tick_ = new QTimer(this);
    tick_->setInterval(60 * 1000);
    connect(tick_, &QTimer::timeout, this, &UpdatedStatus::redraw);
    tick_->start();
    redraw();
}

void UpdatedStatus::setState(const UpdatedStatusState& state) {
    state_ = state;
    redraw();
}

void UpdatedStatus::redraw() {
    const TimePoint now = clock_();
    progress_->setVisible(state_.busy);
    checkmark_->setVisible(!state_.busy && state_.note.has_value());
    status_->setText(QString::fromStdString(UpdatedStatusText::status(state_, now)));
    const QColor color =
        UpdatedStatusText::isStale(state_, now) ? QColor(255, 149, 0) : palette().color(QPalette::PlaceholderText);
    setTextColor(status_, color);
    // The progress text comes from the screen's work and may hold names: a tooltip would take
    // a text that looks like markup as rich text, so it is always handed over escaped.
    const QString help = QString::fromStdString(
        UpdatedStatusText::help(state_, [](TimePoint date) { return UpdatedStatusText::localDateText(date); }));
    statusPart_->setToolTip(help.isEmpty() ? QString() : Qt::convertFromPlainText(help, Qt::WhiteSpaceNormal));
    refreshButton_->setEnabled(!state_.busy);
}

}  // namespace zentor
