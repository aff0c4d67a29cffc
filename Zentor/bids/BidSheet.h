#pragma once

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>

#include "Zentor/bids/BidSheetChrome.h"
#include "Zentor/bids/BidSheetLook.h"
#include "Zentor/look/AppLook.h"
#include "Zentor/session/AppleBids.h"
#include "Zentor/session/BidApplyFlow.h"
#include "ZentorCore/bids/BidChangeResult.h"
#include "ZentorCore/bids/BidHistory.h"
#include "ZentorCore/bids/BidVerdict.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Days.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QMessageBox;
class QPushButton;

namespace zentor {

class AppModel;
class AppSession;
class NameMask;
class SheetRequests;

// What every bid sheet holds and does alike: its session, name mask and look, the test-mode
// flag, the state of its apply and its confirmation. A sheet builds its content in `build`
// (again on a look change) and shows its state in `refresh`, which runs whenever Hide Names,
// the bid history or test mode change.
class BidSheet : public QDialog {
    Q_OBJECT

public:
    AppLook look() const { return look_; }
    // What the look changes in the sheet's widget tree.
    BidSheetLook sheetLook() const { return BidSheetLook::of(look_); }
    // Lays the sheet out again in another look, keeping what was typed and applied.
    void setLook(AppLook look);

    // Whether an apply sends nothing: the given flag, else the root model's.
    bool testMode() const;
    // What the test-mode labels say: the mode of the apply once one has started, which keeps
    // it to its end; before that the flag as it is now.
    bool shownTestMode() const;

    bool applying() const { return applyState_.applying; }
    const std::optional<std::vector<BidChangeResult>>& results() const { return applyState_.results; }
    const std::optional<std::string>& failure() const { return applyState_.failure; }
    const std::map<std::int64_t, BidVerdict>& verdicts() const { return applyState_.verdicts; }
    QMessageBox* confirmation() const;

    // What the tests and the keyboard reach in every sheet.
    // The footer's switch of the root model's test mode; none when the sheet was given a flag
    // of its own or has no model.
    QCheckBox* testModeSwitch() const { return buttons_.testMode; }
    QPushButton* cancelButton() const { return buttons_.cancel; }
    QPushButton* doneButton() const { return buttons_.done; }
    QLabel* failureLabel() const { return failureLabel_; }
    QWidget* resultsView() const { return resultsView_; }

protected:
    // The derived sheet calls `build` at the end of its own constructor.
    BidSheet(AppSession* session, NameMask* mask, AppLook look, QWidget* parent, std::function<bool()> dryRun,
             const QString& objectName, QSize minimum);

    // The root model whose flag the footer's switch shows and sets: none when the sheet was
    // given a test-mode flag of its own.
    AppModel* switchedModel() const;

    // The session's shown bid history, its clock and its user's calendar, for the texts that
    // tell when a keyword was last raised; none without a session.
    struct HistoryMoment {
        const BidHistory* history;
        TimePoint now;
        ZonedCalendar calendar;
    };
    std::optional<HistoryMoment> historyMoment() const;
    // Where the sheet asks for the next sheet; null without a session.
    SheetRequests* sheetRequests() const;

    virtual void build() = 0;
    virtual void refresh() = 0;

    // Sends `changes` through the session's flow, in test mode when the sheet is in it now, and
    // follows the flow's reports; does nothing without changes or a session, or while an apply
    // runs.
    void startApply(std::vector<BidChange> changes);
    // Test mode ended: the sheet's keywords among `bids` start from Apple's bid, not the test
    // amount they were shown with; true when one did.
    virtual bool takeAppleBids(const AppleBids& bids) = 0;

    QPointer<AppSession> session_;
    QPointer<NameMask> mask_;
    AppLook look_;
    BidApplyState applyState_;
    bool appliedInTestMode_ = false;
    QPointer<QMessageBox> confirmation_;
    BidSheetButtons buttons_;
    QLabel* failureLabel_ = nullptr;
    QWidget* resultsView_ = nullptr;

private:
    // The test-mode flag; without one, the root model's.
    std::function<bool()> dryRun_;
};

}  // namespace zentor
