#pragma once

#include <QObject>
#include <QPointer>

#include "Zentor/foundation/AppKey.h"
#include "Zentor/session/AppleBids.h"
#include "Zentor/session/KeywordScreenParts.h"
#include "Zentor/session/SessionDependencies.h"
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/Money.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QThreadPool;

namespace zentor {

class AppModel;
class CampaignsModel;
class DailyNumbers;
class KeywordScreenState;
class RankParameters;
class RankRefresh;
class SessionBids;
class SessionRows;
class SheetRequests;

// The session of one promoted app of one ad account. It owns seven parts and hands them out:
// what its rank check asks for (parameters()), the shown rank check with its loading (rank()),
// the daily numbers (daily()), the app's bid history with the test bids (bids()), the keyword
// screens' choices (screenState()), the requests that open sheets (sheets()) and the keyword
// screens' rows (keywordRows()). A screen reads and follows the part it shows; the session
// keeps only what joins them (the test bids applied to the shown result, the loading the
// campaign screens' keyword tables ask for). The root model makes one per AppKey and owns it;
// the session refers back to the model without owning it.
//
// It lives on the main thread. Setters tell observers only about a change. Cache files, trends, snapshots,
// history writes and the network run on the worker pool and come back to the main thread;
// dropping the session cancels its work and drops what is still to come.
class AppSession : public QObject {
    Q_OBJECT

public:
    // The dependencies' name mask and bid history must be set (std::invalid_argument
    // otherwise): they are the application's, handed on by the root model, or a test's own.
    AppSession(AppKey key, AdsAPIClient client, AppModel* model, SessionDependencies dependencies,
               QObject* parent = nullptr);
    ~AppSession() override;

    const AppKey& key() const { return key_; }
    // The name mask and the row notes the session's screens show (notes may be null).
    NameMask* mask() const { return deps_.mask; }
    NotesModel* notes() const { return deps_.notes; }
    // The client of the key's ad account.
    const AdsAPIClient& client() const { return client_; }
    // Null once the model is gone.
    AppModel* model() const;
    CampaignsModel* campaigns() const { return campaigns_; }
    // Where the session's network and file work runs.
    QThreadPool* workerPool() const { return deps_.pool; }
    // The settings the session and its screens keep their choices in.
    const std::shared_ptr<UserDefaults>& defaults() const { return deps_.defaults; }
    // The session's clock and the user's calendar, for the times rows and sheets tell
    // ("raised 3 days ago").
    TimePoint now() const { return deps_.clock(); }
    const ZonedCalendar& calendar() const { return deps_.calendar; }

    // The parts: screens read and follow the one they show.
    RankParameters* parameters() const { return parameters_.get(); }
    RankRefresh* rank() const { return rank_.get(); }
    DailyNumbers* daily() const { return daily_.get(); }
    SessionBids* bids() const { return bids_.get(); }
    KeywordScreenState* screenState() const { return screenState_.get(); }
    SheetRequests* sheets() const { return sheets_.get(); }
    SessionRows* keywordRows() const { return keywordRows_.get(); }
    // All seven, for what must hear none of them any more.
    std::vector<QObject*> parts() const;
    // The parts and context the Rank area's screens work with.
    KeywordScreenParts keywordScreen() const;

    // ----- Loading -----

    using Done = std::function<void()>;

    // The keyword tables of the campaign screens: paused campaigns from now on, the rank
    // check unless it is loading or shown, and this week's daily numbers when they are used.
    void loadForKeywordScreens(Done done = {});

    // ----- Bids -----

    // Bids read back from Apple replace the shown ones (and are no longer test bids).
    void applyVerifiedBids(const std::map<std::int64_t, Money>& bids);
    // Bids set in test mode replace the shown ones and are marked as test bids.
    void applyTestBids(const std::map<std::int64_t, Money>& bids);
    // Test mode was switched off (the root model's switch calls it): the rank and campaign
    // screens show Apple's bids again, test bids and their history entries go, so that a live
    // change starts from the bid Apple holds. A test apply still on its way shows nothing.
    void leaveTestMode();
    // How often test mode has ended; a test apply started before the last end is over.
    std::uint64_t testModeEnds() const { return testModeEnds_; }

signals:
    // Test mode ended and these keywords show Apple's bid again: anything still holding
    // their test bids (an open bid sheet) takes Apple's.
    void appleBidsRestored(const AppleBids& bids);

private:
    // A check stored from Apple drops the test bids; this week in the campaign tables loads
    // its daily numbers.
    void connectParts();
    // A check fetched from Apple replaced the result: its test bids and test entries go.
    void dropTestBids();
    void replaceBids(const std::map<std::int64_t, Money>& bids);

    AppKey key_;
    AdsAPIClient client_;
    QPointer<AppModel> model_;
    SessionDependencies deps_;
    CampaignsModel* campaigns_ = nullptr;
    // Apple's bids of the keywords whose shown bid is a test bid, from before the first one.
    AppleBids appleBids_;
    std::uint64_t testModeEnds_ = 0;

    // Without a pool from the root model, one of the session's own; it outlives the parts.
    std::unique_ptr<QThreadPool> ownPool_;
    std::unique_ptr<RankParameters> parameters_;
    std::unique_ptr<RankRefresh> rank_;
    std::unique_ptr<DailyNumbers> daily_;
    std::unique_ptr<SessionBids> bids_;
    std::unique_ptr<KeywordScreenState> screenState_;
    std::unique_ptr<SheetRequests> sheets_;
    std::unique_ptr<SessionRows> keywordRows_;
};

}  // namespace zentor
