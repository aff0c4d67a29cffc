#include "Zentor/shell/AppDetailStates.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/foundation/AppKeys.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionRows.h"

#include <algorithm>
#include <cmath>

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
    const bool hasResult = session.rank()->result() != nullptr;
    return rankContentKind(hasResult, session.rank()->loading(), session.rank()->error().has_value(),
                           hasResult && !session.keywordRows()->rows().empty());
}

namespace AppDetailText {

std::string searchMissText(const KeywordFilter& filter) {
    std::string text =
        "Nothing matches \u201C" + QString::fromStdString(filter.search).trimmed().toStdString() + "\u201D";
    if (filter.country) text += " in " + *filter.country;
    return text + ".";
}

UnavailableText emptyState(bool hasVisibleStatuses, const std::vector<std::string>& warnings,
                           const KeywordFilter& filter, const std::function<std::string(const std::string&)>& scrub) {
    if (!hasVisibleStatuses) {
        std::string first =
            warnings.empty() ? "This app has no enabled keywords in running campaigns." : warnings.front();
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
    return {"Could not load this app", "exclamationmark.triangle", !message.empty() && scrub ? scrub(message) : message,
            "Try again"};
}

}  // namespace AppDetailText

RankLoadingView::RankLoadingView(RankRefresh* rank, QWidget* parent) : QWidget(parent), rank_(rank) {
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
    if (rank_) connect(rank_, &RankRefresh::progressChanged, this, &RankLoadingView::follow);
    follow();
}

void RankLoadingView::follow() {
    const std::optional<CheckProgress> progress = rank_ ? rank_->progress() : std::nullopt;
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
    back_ =
        makeButton("historyBack", "Back", "chevron.left", AppKeys::help(QStringLiteral("Back"), AppKeys::back(), true));
    forward_ = makeButton("historyForward", "Forward", "chevron.right",
                          AppKeys::help(QStringLiteral("Forward"), AppKeys::forward(), true));
    connect(back_, &QToolButton::clicked, this, &DetailHistoryButtons::goBack);
    connect(forward_, &QToolButton::clicked, this, &DetailHistoryButtons::goForward);
    // The keys work wherever the window has focus while these buttons are shown, as the
    // tooltips say; a sheet is a window of its own and keeps its Esc.
    auto bind = [this](const QList<QKeySequence>& keys, void (DetailHistoryButtons::*go)(), QList<QShortcut*>& made) {
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, go);
            made << shortcut;
        }
    };
    bind(AppKeys::back(), &DetailHistoryButtons::goBack, backKeys_);
    bind(AppKeys::forward(), &DetailHistoryButtons::goForward, forwardKeys_);
    if (CampaignsModel* campaigns = session_ ? session_->campaigns() : nullptr)
        connect(campaigns->navigation(), &CampaignsNavigation::navChanged, this, &DetailHistoryButtons::follow);
    // A window shortcut would win over the focused field; claiming the key for the field
    // first keeps a text field's Escape its own.
    qApp->installEventFilter(this);
    follow();
}

DetailHistoryButtons::~DetailHistoryButtons() { qApp->removeEventFilter(this); }

bool DetailHistoryButtons::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched) != nullptr) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && isVisible() &&
            static_cast<QWidget*>(watched)->window() == window())
            event->accept();
    }
    return QWidget::eventFilter(watched, event);
}

void DetailHistoryButtons::goBack() {
    if (CampaignsModel* campaigns = session_ ? session_->campaigns() : nullptr)
        campaigns->navigation()->changeNav([](NavHistory<DrillRoute>& nav) { nav.goBack(); });
}

void DetailHistoryButtons::goForward() {
    if (CampaignsModel* campaigns = session_ ? session_->campaigns() : nullptr)
        campaigns->navigation()->changeNav([](NavHistory<DrillRoute>& nav) { nav.goForward(); });
}

void DetailHistoryButtons::follow() {
    const CampaignsModel* campaigns = session_ ? session_->campaigns() : nullptr;
    const bool back = campaigns && campaigns->navigation()->nav().canGoBack();
    const bool forward = campaigns && campaigns->navigation()->nav().canGoForward();
    back_->setEnabled(back);
    forward_->setEnabled(forward);
    // A disabled key passes on to whoever else wants it.
    for (QShortcut* shortcut : backKeys_) shortcut->setEnabled(back);
    for (QShortcut* shortcut : forwardKeys_) shortcut->setEnabled(forward);
}

}  // namespace zentor
