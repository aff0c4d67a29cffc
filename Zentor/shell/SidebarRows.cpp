#include "Zentor/shell/SidebarRows.h"

#include "Zentor/foundation/NameMask.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/models/AppModel.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor::Sidebar {

std::string countsText(std::int64_t running, std::int64_t campaigns) {
    return formatInt(running) + " running of " + counted(campaigns, "campaign");
}

std::vector<SidebarRow> rows(const AppModel& model, NameMask& mask) {
    std::vector<SidebarRow> out;
    if (model.accounts()->error()) {
        SidebarRow row;
        row.kind = SidebarRow::Kind::error;
        row.text = mask.scrub(*model.accounts()->error());
        row.symbol = "exclamationmark.triangle";
        out.push_back(std::move(row));
    }
    for (const AccountItem& account : model.accounts()->list()) {
        SidebarRow header;
        header.kind = SidebarRow::Kind::header;
        header.accountId = account.id;
        header.text = mask.account(account.id, account.name);
        out.push_back(std::move(header));

        SidebarRow state;
        state.accountId = account.id;
        switch (account.state.kind()) {
            case AccountItem::State::Kind::loading:
                state.kind = SidebarRow::Kind::loading;
                state.text = loadingText;
                out.push_back(std::move(state));
                break;
            case AccountItem::State::Kind::failed:
                state.kind = SidebarRow::Kind::failed;
                state.text = mask.scrub(account.state.message());
                state.symbol = "exclamationmark.triangle";
                out.push_back(std::move(state));
                break;
            case AccountItem::State::Kind::noAccess:
                state.kind = SidebarRow::Kind::noAccess;
                state.text = noAccessText;
                state.symbol = "lock";
                state.help = noAccessHelp;
                out.push_back(std::move(state));
                break;
            case AccountItem::State::Kind::ready: {
                const std::vector<AppEntry>& apps = account.state.entries();
                if (apps.empty()) {
                    state.kind = SidebarRow::Kind::noApps;
                    state.text = noAppsText;
                    out.push_back(std::move(state));
                }
                for (const AppEntry& app : apps) {
                    SidebarRow row;
                    row.kind = SidebarRow::Kind::app;
                    row.accountId = account.id;
                    row.key = AppKey{account.id, app.adamId};
                    row.text = model.metadata()->appName(app.adamId);
                    row.detail = countsText(app.runningCount, app.campaignCount);
                    row.icon = model.metadata()->appIcon(app.adamId);
                    row.dimmed = mask.enabled();
                    out.push_back(std::move(row));
                }
                break;
            }
        }
    }
    return out;
}

bool showsProgress(const AppModel& model) { return model.accounts()->list().empty() && model.accounts()->loading(); }

bool reloadEnabled(const AppModel& model) { return model.accounts()->hasCredentials() && !model.accounts()->loading(); }

}  // namespace zentor::Sidebar
