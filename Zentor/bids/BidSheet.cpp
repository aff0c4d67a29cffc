#include "Zentor/bids/BidSheet.h"

#include <QMessageBox>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/SessionBids.h"

#include <utility>

namespace zentor {

BidSheet::BidSheet(AppSession* session, NameMask* mask, AppLook look, QWidget* parent, std::function<bool()> dryRun,
                   const QString& objectName, QSize minimum)
    : QDialog(parent), session_(session), mask_(mask), look_(look), dryRun_(std::move(dryRun)) {
    BidSheetChrome::prepareSheet(this, objectName, minimum);
    BidSheetChrome::refreshOnChanges(this, mask_, session_ ? session_->bids() : nullptr,
                                     session_ ? session_->model() : nullptr, [this] { refresh(); });
    if (session_) {
        connect(session_, &AppSession::appleBidsRestored, this, [this](const AppleBids& bids) {
            // A running or finished apply keeps the bids it sent from.
            if (applyState_.applying || applyState_.results) return;
            if (takeAppleBids(bids)) refresh();
        });
    }
}

void BidSheet::setLook(AppLook look) {
    if (look == look_) return;
    look_ = look;
    build();
}

bool BidSheet::testMode() const { return BidSheetChrome::testMode(dryRun_, session_ ? session_->model() : nullptr); }

bool BidSheet::shownTestMode() const {
    return applyState_.applying || applyState_.results ? appliedInTestMode_ : testMode();
}

AppModel* BidSheet::switchedModel() const { return dryRun_ || !session_ ? nullptr : session_->model(); }

std::optional<BidSheet::HistoryMoment> BidSheet::historyMoment() const {
    if (!session_) return std::nullopt;
    return HistoryMoment{&session_->bids()->history(), session_->now(), session_->calendar()};
}

SheetRequests* BidSheet::sheetRequests() const { return session_ ? session_->sheets() : nullptr; }

QMessageBox* BidSheet::confirmation() const { return confirmation_.data(); }

void BidSheet::startApply(std::vector<BidChange> changes) {
    if (changes.empty() || !session_ || applyState_.applying) return;
    applyState_.applying = true;
    applyState_.failure.reset();
    appliedInTestMode_ = testMode();
    BidSheetChrome::watch(this, BidApplyFlow::start(session_, std::move(changes), {appliedInTestMode_}), applyState_,
                          [this] { refresh(); });
    refresh();
}

}  // namespace zentor
