#pragma once

#include <QPointer>
#include <QWidget>

#include "Zentor/foundation/AppKey.h"
#include "Zentor/session/FetchKey.h"
#include "Zentor/shell/UpdatedStatus.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

class QAction;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zentor {

class AppDetailSheets;
class AppModel;
class AppSession;
class CampaignsModel;
class DetailHistoryButtons;
class DetailStatusControls;
class NameMask;
struct KeywordScreenParts;

// Makes a piece of the rank area's keyword screens for a session.
using RankContentFactory = std::function<QWidget*(const KeywordScreenParts&, QWidget* parent)>;

// The working area of the window for one selected app: the rank area or the campaign screens
// by the session's mode, the search field with Ctrl+F, the toolbar entries, the window's
// refresh action and the loads that follow the rank check's parameters and the mode. A new
// view is made for each selected app; everything it shows lives in the session.
class AppDetailView : public QWidget {
    Q_OBJECT

public:
    AppDetailView(AppSession* session, AppModel* model, NameMask* mask, Clock clock = systemClock(),
                  QWidget* parent = nullptr);
    ~AppDetailView() override;

    const AppKey& key() const { return key_; }
    AppSession* session() const;

    // The keyword table shown while a result has rows, and the top area above the rank
    // area's content. Without them the view shows plain placeholders.
    void setRankTableFactory(RankContentFactory factory);
    void setRankTopFactory(RankContentFactory factory);

    // A forced reload of the current mode unless that mode is already loading; in the
    // campaigns mode also this week's daily numbers when the open screen shows keywords with
    // them and they are not loading.
    void refreshNow();
    // Whether the open campaign screen lists keywords: an ad group, or a campaign showing its
    // keywords segment.
    static bool showsCampaignKeywords(const CampaignsModel& campaigns);
    // The search field's prompt for the current mode and, in the campaigns mode, drill screen.
    static const char* searchPrompt(const AppSession& session);
    RefreshAction refreshAction();

    // The entries the window's toolbar shows while this view is shown: Back and Forward (in
    // the campaigns mode), the search field and the status item.
    QWidget* toolbarContent() const { return toolbar_; }
    // Puts `entry` first in the toolbar strip (the mode switch); the strip takes it over.
    void addLeadingToolbarEntry(QWidget* entry);
    // The looks' own pieces, each shown only in its look: the bold look's header above both
    // modes and the calm look's leading toolbar entry. The view takes both over.
    void setLookPieces(QWidget* boldHeader, QWidget* calmToolbarEntry);
    QLineEdit* searchField() const { return search_; }
    DetailStatusControls* statusControls() const { return status_; }
    DetailHistoryButtons* historyButtons() const { return history_; }
    // The New menu, whose entries open the create sheets.
    QToolButton* createMenu() const { return create_; }
    QWidget* rankContent() const;
    QAction* findAction() const { return find_; }
    AppDetailSheets* sheets() const { return sheets_; }

    void retryLoad();
    void clearSearch();
    // The application came to the front: the current mode's staleness rule, and in the
    // campaigns mode then this week's daily numbers when the open screen shows them.
    void appDidBecomeActive();

signals:
    // The settings window should open at the tab stored for it.
    void settingsRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct RankTaskID {
        FetchKey key;
        bool visible = false;
        friend bool operator==(const RankTaskID&, const RankTaskID&) = default;
    };

    void followMode();
    // The first and last day the campaigns' report range covers today.
    using CampaignsTaskKey = std::pair<std::string, std::string>;
    static CampaignsTaskKey campaignsKey(const CampaignsModel& campaigns);
    // Brings the shown campaigns in line with the report range while the Campaigns mode shows;
    // `done` runs when that load has ended, at once when none starts.
    void refreshCampaignsIfShown(std::function<void()> done = {});
    void followLook();
    void followSearch();
    void searchEdited(const QString& text);
    void rebuildRankContent();
    void rebuildTop();
    void dropRankTop();
    // Takes a part of the Rank area out and deletes it once control returns to the event loop.
    void retire(QWidget* part);
    void restartRankTaskIfNeeded();

    AppKey key_;
    QPointer<AppSession> session_;
    QPointer<AppModel> model_;
    QPointer<NameMask> mask_;
    Clock clock_;
    RankContentFactory tableFactory_;
    RankContentFactory topFactory_;

    QVBoxLayout* column_ = nullptr;
    QStackedWidget* modes_ = nullptr;
    QWidget* rankArea_ = nullptr;
    QVBoxLayout* rankColumn_ = nullptr;
    QWidget* top_ = nullptr;
    QWidget* rankContent_ = nullptr;
    QWidget* campaignsArea_ = nullptr;
    QPointer<QWidget> boldHeader_;
    QPointer<QWidget> calmToolbarEntry_;
    // Taken into the window's toolbar while shown; the window deletes it when it lets go.
    QPointer<QWidget> toolbar_;
    QLineEdit* search_ = nullptr;
    DetailStatusControls* status_ = nullptr;
    DetailHistoryButtons* history_ = nullptr;
    QToolButton* create_ = nullptr;
    QAction* find_ = nullptr;
    AppDetailSheets* sheets_ = nullptr;

    // What the rank area shows now, so that a change that keeps it keeps its widget.
    std::optional<int> shownKind_;
    std::optional<std::pair<std::string, std::string>> shownText_;
    std::optional<RankTaskID> rankTask_;
    // The days the campaigns were last brought in line with.
    std::optional<CampaignsTaskKey> campaignsTaskKey_;
    std::stop_source rankTaskStop_;
    // The rank top was wanted while the Campaigns mode showed; it is made when Rank shows.
    bool rankTopStale_ = false;
    bool appeared_ = false;
    bool writingSearch_ = false;
};

}  // namespace zentor
