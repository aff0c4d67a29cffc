#include "Zentor/shell/AppDetailStates.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/foundation/AppKeys.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/session/AppSession.h"

namespace zentor {

RankContentKind rankContentKind(bool hasResult, bool loading, bool hasError, bool hasRows) {
    if (!hasResult) {
        if (loading) return RankContentKind::loading;
        if (hasError) return RankContentKind::error;
        return RankContentKind::blank;
    }
    return hasRows ? RankContentKind::table : RankContentKind::empty;
}

RankContentKind rankContentKind(AppSession& session) {
    const bool hasResult = session.result().has_value();
    return rankContentKind(hasResult, session.loading(), session.error().has_value(),
                           hasResult && !session.rows().empty());
}

namespace AppDetailText {

std::string searchMissText(const KeywordFilter& filter) {
    std::string text = "Nothing matches \u201C" + QString::fromStdString(filter.search).trimmed().toStdString() + "\u201D";
    if (filter.country) text += " in " + *filter.country;
    return text + ".";
}

UnavailableText emptyState(bool hasVisibleStatuses, const std::vector<std::string>& warnings,
                           const KeywordFilter& filter, const std::function<std::string(const std::string&)>& scrub) {
    if (!hasVisibleStatuses) {
        std::string first = warnings.empty() ? "This app has no enabled keywords in running campaigns." : warnings.front();
        if (!first.empty() && scrub) first = scrub(first);
        return {"No keywords found", "text.magnifyingglass",
                first + "\nTurn on \"Include paused campaigns\" to look at paused ones too.", ""};
    }
    if (filter.isSearching()) return {"No keywords match", "magnifyingglass", searchMissText(filter), "Clear search"};
    const KeywordFilter defaultFilter{KeywordFilter::defaultKinds(), std::nullopt, ""};
    if (filter == defaultFilter) {
        return {"Nothing is behind right now", "checkmark.seal",
                "No keyword is behind or low on share. Pick another filter above to see the rest (the info button "
                "explains \"Too few impressions\").",
                ""};
    }
    return {"No keywords match", "line.3.horizontal.decrease.circle",
            "Change the filters above, the country or the search text.", ""};
}

UnavailableText errorState(const std::string& message, const std::function<std::string(const std::string&)>& scrub) {
    return {"Could not load this app", "exclamationmark.triangle",
            !message.empty() && scrub ? scrub(message) : message, "Try again"};
}

}  // namespace AppDetailText

RankLoadingView::RankLoadingView(AppSession* session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("rankLoadingView"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->addStretch(1);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    bar_->setMaximumWidth(260);
    bar_->setMinimumWidth(160);
    column->addWidget(bar_, 0, Qt::AlignHCenter);
    message_ = plainLabel(QString(), this);
    message_->setObjectName(QStringLiteral("rankLoadingMessage"));
    setTextColor(message_, palette().color(QPalette::PlaceholderText));
    column->addWidget(message_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    if (session_) connect(session_, &AppSession::progressChanged, this, &RankLoadingView::follow);
    follow();
}

void RankLoadingView::follow() {
    const std::optional<CheckProgress> progress = session_ ? session_->progress() : std::nullopt;
    if (!progress) {
        bar_->setRange(0, 0);
        message_->setText(QStringLiteral("Loading"));
        return;
    }
    constexpr int steps = 1000;
    bar_->setRange(0, steps);
    bar_->setValue(static_cast<int>(std::lround(std::clamp(progress->fraction(), 0.0, 1.0) * steps)));
    message_->setText(QString::fromStdString(progress->message));
}

DetailHistoryButtons::DetailHistoryButtons(AppSession* session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("detailHistoryButtons"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto makeButton = [this, row](const char* name, const char* label, const char* symbol, const QString& help) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setText(QString::fromLatin1(label));
        button->setAccessibleName(QString::fromLatin1(label));
        button->setToolTip(help);
        Symbols::apply(button, symbol);
        row->addWidget(button);
        return button;
    };
    back_ = makeButton("historyBack", "Back", "chevron.left", AppKeys::help(QStringLiteral("Back"), AppKeys::back(), true));
    forward_ = makeButton("historyForward", "Forward", "chevron.right",
                          AppKeys::help(QStringLiteral("Forward"), AppKeys::forward(), true));
    connect(back_, &QToolButton::clicked, this, &DetailHistoryButtons::goBack);
    connect(forward_, &QToolButton::clicked, this, &DetailHistoryButtons::goForward);
    // The keys work wherever the window has focus while these buttons are shown, as the
    // tooltips say; a sheet is a window of its own and keeps its Esc.
    auto bind = [this](const QList<QKeySequence>& keys, void (DetailHistoryButtons::*go)()) {
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, go);
        }
    };
    bind(AppKeys::back(), &DetailHistoryButtons::goBack);
    bind(AppKeys::forward(), &DetailHistoryButtons::goForward);
    if (CampaignsModel* campaigns = session_ ? session_->campaigns() : nullptr)
        connect(campaigns, &CampaignsModel::navChanged, this, &DetailHistoryButtons::follow);
    follow();
}

void DetailHistoryButtons::goBack() {
    if (CampaignsModel* campaigns = session_ ? session_->campaigns() : nullptr)
        campaigns->changeNav([](NavHistory<DrillRoute>& nav) { nav.goBack(); });
}

void DetailHistoryButtons::goForward() {
    if (CampaignsModel* campaigns = session_ ? session_->campaigns() : nullptr)
        campaigns->changeNav([](NavHistory<DrillRoute>& nav) { nav.goForward(); });
}

void DetailHistoryButtons::follow() {
    const CampaignsModel* campaigns = session_ ? session_->campaigns() : nullptr;
    back_->setEnabled(campaigns && campaigns->nav().canGoBack());
    forward_->setEnabled(campaigns && campaigns->nav().canGoForward());
}

}  // namespace zentor
