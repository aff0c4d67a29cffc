#pragma once

#include <QObject>

#include "ZentorCore/drill/DrillRoute.h"
#include "ZentorCore/drill/NavHistory.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zentor {

// Where the user is on the campaign screens: the open drill screens with their history, the
// table each campaign screen shows, and the selected rows of every screen.
//
// Main thread only. Setters tell observers only about a change, except those that store a
// selection or open a screen, which always tell.
class CampaignsNavigation : public QObject {
    Q_OBJECT

public:
    // Which table a campaign screen shows; a campaign without a choice shows ad groups.
    enum class Segment { adGroups, keywords };
    static const std::vector<Segment>& allSegments();
    static std::string rawValue(Segment segment);  // "Ad groups", "Keywords"

    explicit CampaignsNavigation(QObject* parent = nullptr);
    ~CampaignsNavigation() override;

    const NavHistory<DrillRoute>& nav() const { return nav_; }
    // Changes the history in place as one change; observers hear of it when it differs.
    void changeNav(const std::function<void(NavHistory<DrillRoute>&)>& change);
    // Opens a drill screen below the open ones; the row that opened it becomes the only
    // selected row of the screen it was opened from.
    void open(const DrillRoute& route);

    // The keyword table the open screen shows: a campaign's when it shows its keywords, or an
    // ad group's; nothing when the open screen lists no keywords.
    struct KeywordScreen {
        std::int64_t campaignId = 0;
        std::optional<std::int64_t> adGroupId;
        friend bool operator==(const KeywordScreen&, const KeywordScreen&) = default;
    };
    std::optional<KeywordScreen> keywordScreen() const;

    const std::map<std::int64_t, Segment>& segments() const { return segments_; }
    Segment segment(std::int64_t campaignId) const;
    void setSegment(std::int64_t campaignId, Segment segment);

    const std::map<std::string, std::set<std::string>>& selections() const { return selections_; }
    // The selected row ids of a screen; empty when none.
    std::set<std::string> selection(const std::string& screenId) const;
    void setSelection(std::set<std::string> rowIds, const std::string& screenId);

signals:
    void navChanged();
    void segmentsChanged();
    void selectionsChanged();

private:
    NavHistory<DrillRoute> nav_;
    std::map<std::int64_t, Segment> segments_;
    std::map<std::string, std::set<std::string>> selections_;
};

}  // namespace zentor
