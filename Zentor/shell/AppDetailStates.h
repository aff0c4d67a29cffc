#pragma once

#include <QPointer>
#include <QWidget>

#include "Zentor/look/UnavailableView.h"
#include "ZentorCore/rank/KeywordFilter.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QShortcut;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace zentor {

class AppSession;
class RankRefresh;
class NameMask;

// What the rank area shows in place of the keyword table.
enum class RankContentKind { loading, error, blank, table, empty };

// Loading beats a failure, and both show only while no result is shown: a shown result stays
// on screen while it is reloaded and when a reload fails.
RankContentKind rankContentKind(bool hasResult, bool loading, bool hasError, bool hasRows);
RankContentKind rankContentKind(AppSession& session);

namespace AppDetailText {

// Nothing matches “shoes” in US.
std::string searchMissText(const KeywordFilter& filter);
// The empty state of a shown result whose rows are all filtered out. `scrub` hides names in
// the warning while Hide Names is on (identity otherwise).
UnavailableText emptyState(bool hasVisibleStatuses, const std::vector<std::string>& warnings,
                           const KeywordFilter& filter, const std::function<std::string(const std::string&)>& scrub);
// The failure of a check without a result; the error text scrubbed likewise.
UnavailableText errorState(const std::string& message, const std::function<std::string(const std::string&)>& scrub);

}  // namespace AppDetailText

// The loading state: a bar at most 260 wide with the check's progress (indeterminate without
// one) and its message, "Loading" without one.
class RankLoadingView : public QWidget {
    Q_OBJECT

public:
    explicit RankLoadingView(RankRefresh* rank, QWidget* parent = nullptr);

    QProgressBar* bar() const { return bar_; }
    QLabel* messageLabel() const { return message_; }

private:
    void follow();

    QPointer<RankRefresh> rank_;
    QProgressBar* bar_ = nullptr;
    QLabel* message_ = nullptr;
};

// Back and Forward through the campaign screens' drill history, kept by the session's
// campaigns model; each, with its keys, is disabled while it has nowhere to go. Escape in a
// text field stays the field's.
class DetailHistoryButtons : public QWidget {
    Q_OBJECT

public:
    explicit DetailHistoryButtons(AppSession* session, QWidget* parent = nullptr);
    ~DetailHistoryButtons() override;

    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }
    void goBack();
    void goForward();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QPointer<AppSession> session_;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QList<QShortcut*> backKeys_;
    QList<QShortcut*> forwardKeys_;
};

}  // namespace zentor
