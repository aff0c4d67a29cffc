#pragma once

#include <QObject>
#include <QPointer>

#include "ZentorCore/creation/CreationPlan.h"
#include "ZentorCore/drill/DrillTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace zentor {

class AppSession;

// What every create sheet hands its shell, derived afresh from the sheet's state and the
// session's models.
struct CreateSheetOutput {
    std::optional<CreationPlan> plan{};
    std::string formHint{};
    std::string createTitle{};
    std::optional<std::string> accountCurrency{};  // for validation and the run; never a typed one

    friend bool operator==(const CreateSheetOutput&, const CreateSheetOutput&) = default;
};

// The state of one open create sheet and what it derives. The derivation runs once per batch
// of changes (a zero-delay timer): edits of the form, a new campaigns result, campaigns whose
// children failed, Hide Names and test mode. Main thread only; made afresh for every sheet.
class CreateSheetModel : public QObject {
    Q_OBJECT

public:
    explicit CreateSheetModel(AppSession* session, QObject* parent = nullptr);
    ~CreateSheetModel() override;

    AppSession* session() const;
    const CreateSheetOutput& output() const { return output_; }

    // Derives now instead of at the end of the batch.
    void recomputeNow();
    // A derivation is asked for and not yet run.
    bool pending() const;
    // "Try Again" after the chosen campaign's ad groups failed to load.
    void retryChildren();

signals:
    // After every derivation (the views refill from it).
    void changed();

protected:
    // Asks for a derivation at the end of the batch.
    void scheduleRecompute();
    // Derives everything from the state; the subclass sets `output_` and its own values.
    virtual void recompute() = 0;

    // The campaigns of the shown drill-down, in the model's order; empty without one.
    const std::vector<CampaignNode>& loadedCampaigns() const;
    bool childrenFailed(std::optional<std::int64_t> campaignId) const;
    // Asks the campaigns model for the campaign's ad groups once per campaign chosen.
    void loadChildrenOf(std::optional<std::int64_t> campaignId);

    CreateSheetOutput output_;

private:
    QPointer<AppSession> session_;
    QTimer* timer_ = nullptr;
    std::optional<std::int64_t> childrenAskedFor_;
    bool askedForChildren_ = false;
};

}  // namespace zentor
