#pragma once

#include <QObject>
#include <QPointer>

#include "ZentorCore/creation/CreationPlan.h"
#include "ZentorCore/creation/CreationReport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zentor {

class AdsAPIClient;
class AppModel;
class AppSession;
class CampaignCreating;
class CampaignsModel;

// The steps of a create sheet and its one run: the plan goes through the creation runner on
// the session's worker pool (through the dry-run creator in test mode), the report comes back
// on the main thread, the result step shows, and when Apple may hold something new after a
// live run the campaigns are read again. `running` holds until that reload has ended; then a
// status filter that would hide the created campaign or ad groups opens to All.
//
// Main thread only. A sheet makes its flow with the session as parent and calls release()
// when it closes: an idle flow goes at once, a running one once its run and reload have
// ended, so a closed sheet loses no report and skips no reload. Nothing but quitting stops
// a run; then what Apple already answered was already sent and the rest never is.
class CreateFlow : public QObject {
    Q_OBJECT

public:
    enum class Step { form = 0, review = 1, result = 2 };
    // 0, 1 or 2; any other number none.
    static std::optional<Step> stepFromRaw(int raw);

    // The creator a live run sends through; by default the live creator over the client.
    using CreatorFactory = std::function<std::unique_ptr<CampaignCreating>(const AdsAPIClient& client)>;

    explicit CreateFlow(QObject* parent = nullptr);
    ~CreateFlow() override;

    Step step() const { return step_; }
    // The shell's "Review…" and "Back"; tells only about a change.
    void setStep(Step step);
    bool running() const { return running_; }
    const std::optional<CreationReport>& report() const { return report_; }
    // Whether the run that started sends nothing: taken once, when it starts, and kept
    // whatever the flag does meanwhile. None before a run.
    const std::optional<bool>& runDryRun() const { return runDryRun_; }

    // Starts the run of the plan unless the flow is not on the review step or already runs
    // (then nothing changes). Test mode is read from `model` once, now (no model: live).
    // Returns at once; the report, the step and the end of `running` follow on the main thread.
    void run(const CreationPlan& plan, AppSession* session, AppModel* model,
             std::optional<std::string> accountCurrency);

    // The sheet closes: deleted now when idle, else as soon as the run has ended.
    void release();

    // For tests: the creator live runs send through.
    void setCreatorFactory(CreatorFactory factory) { creatorFactory_ = std::move(factory); }

signals:
    void stepChanged();
    void runningChanged();
    void reportChanged();

private:
    void finishRun(CreationReport report, bool dryRun);
    // After the reload: a status filter that would hide what was just created opens to All.
    static void showCreated(CampaignsModel& campaigns, const CreationReport& report);
    void setRunning(bool on);

    Step step_ = Step::form;
    bool running_ = false;
    bool released_ = false;
    std::optional<CreationReport> report_;
    std::optional<bool> runDryRun_;
    QPointer<AppSession> session_;
    QPointer<AppModel> model_;
    CreatorFactory creatorFactory_;
};

}  // namespace zentor
