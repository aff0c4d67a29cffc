#pragma once

#include <QObject>
#include <QPointer>

#include "ZentorCore/platform/LaunchOptions.h"

#include <functional>
#include <set>
#include <string>

namespace zentor {

class AppModel;
class AppSession;

// What a run of scripts/demo asks of the application, which it marks by setting ZENTOR_DEMO
// to "1": once the accounts are in, the first promoted app is shown, so that a newcomer sees
// a rank check without knowing where to click; and each thing the demo should show is
// announced on standard output as it arrives, one line each, which the script's check waits
// for:
//   demo: accounts loaded: 2 accounts, 3 apps
//   demo: rank check loaded: 42 keywords, 7 behind
//   demo: campaigns loaded: 4 campaigns
//   demo: revenue loaded
// Both the rank check and the campaigns of that app are loaded, whichever area shows first.
// Beyond that it only watches the models.
class DemoReport : public QObject {
    Q_OBJECT

public:
    static constexpr const char* variable = "ZENTOR_DEMO";
    static bool requested(const EnvironmentLookup& environment);

    using Writer = std::function<void(const std::string& line)>;
    // Lines go to standard output unless a test passes its own writer.
    explicit DemoReport(AppModel* model, Writer write = {}, QObject* parent = nullptr);

private:
    void followAccounts();
    void followSelection();
    void followRank(AppSession* session);
    void followCampaigns(AppSession* session);
    // Each line once per run.
    void say(const std::string& line);

    QPointer<AppModel> model_;
    Writer write_;
    std::set<std::string> said_;
    QPointer<AppSession> followed_;
};

}  // namespace zentor
