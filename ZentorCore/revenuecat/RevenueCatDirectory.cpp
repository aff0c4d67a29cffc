#include "ZentorCore/revenuecat/RevenueCatDirectory.h"

#include "ZentorCore/platform/NameCollation.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/revenuecat/RevenueCatClient.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"

#include <algorithm>
#include <set>

namespace zentor {

namespace {

RevenueCatTarget targetOf(const RevenueCatDirectory::Entry& entry, const RCApp& app) {
    return {entry.apiKey, entry.tokenSource, entry.project, app};
}

std::string quoted(const std::optional<std::string>& text) { return "\"" + text.value_or("?") + "\""; }

}  // namespace

RevenueCatDirectory RevenueCatDirectory::build(const std::vector<std::string>& keys,
                                               const std::optional<RevenueCatTokenSource>& oauth,
                                               std::shared_ptr<HTTPTransport> transport, const std::string& baseURL,
                                               const Sleeper& sleeper, std::stop_token stop) {
    if (keys.empty() && !oauth) throw RevenueCatError::noKey();
    std::vector<std::pair<std::string, RevenueCatTokenSource>> credentials;
    if (oauth) credentials.emplace_back(oauth->id, *oauth);
    for (const auto& key : keys) credentials.emplace_back(key, RevenueCatTokenSource::fixed(key));

    RevenueCatDirectory directory;
    std::set<std::string> reached;
    std::map<std::string, Failure> failures;
    std::vector<std::string> failureOrder;
    std::exception_ptr firstError;
    bool listed = false;

    for (const auto& [keyText, source] : credentials) {
        const RevenueCatClient client(source, transport, baseURL, 3, nullptr, sleeper);
        std::vector<RCProject> projects;
        try {
            projects = client.projects(stop);
        } catch (const CancelledError&) {
            throw;
        } catch (const std::exception&) {
            if (!firstError) firstError = std::current_exception();
            continue;
        }
        listed = true;
        for (const auto& project : projects) {
            if (reached.contains(project.id)) continue;
            try {
                auto apps = client.apps(project.id, stop);
                reached.insert(project.id);
                std::optional<RevenueCatTokenSource> entrySource;
                if (oauth && keyText == oauth->id) entrySource = oauth;
                directory.entries.push_back({keyText, entrySource, project, std::move(apps)});
            } catch (const CancelledError&) {
                throw;
            } catch (const std::exception& error) {
                if (!failures.contains(project.id)) failureOrder.push_back(project.id);
                Failure failure{project.id, project.name, error.what(), error.what()};
                if (const auto* rc = dynamic_cast<const RevenueCatError*>(&error)) {
                    failure.message = rc->description();
                    failure.details = rc->technicalDetails();
                }
                failures[project.id] = std::move(failure);
            }
        }
    }
    if (!listed) std::rethrow_exception(firstError);
    for (const auto& id : failureOrder) {
        if (!reached.contains(id)) directory.failures.push_back(failures.at(id));
    }
    return directory;
}

std::size_t RevenueCatDirectory::appCount() const {
    std::size_t count = 0;
    for (const auto& entry : entries) count += entry.apps.size();
    return count;
}

std::vector<RevenueCatTarget> RevenueCatDirectory::appStoreApps() const {
    struct Sorted {
        std::string nameKey;
        std::string projectName;
        RevenueCatTarget target;
    };
    std::vector<Sorted> apps;
    for (const auto& entry : entries) {
        for (const auto& app : entry.apps) {
            if (app.isAppStore())
                apps.push_back(
                    {nameCollationKey(app.name.value_or("")), entry.project.name.value_or(""), targetOf(entry, app)});
        }
    }
    std::stable_sort(apps.begin(), apps.end(), [](const Sorted& a, const Sorted& b) {
        if (a.nameKey != b.nameKey) return a.nameKey < b.nameKey;
        return a.projectName < b.projectName;
    });
    std::vector<RevenueCatTarget> out;
    for (auto& app : apps) out.push_back(std::move(app.target));
    return out;
}

std::vector<RevenueCatTarget> RevenueCatDirectory::candidates(const std::string& bundleId) const {
    const std::string wanted = asciiLowercased(bundleId);
    std::vector<RevenueCatTarget> out;
    for (const auto& entry : entries) {
        for (const auto& app : entry.apps) {
            if (app.isAppStore() && app.bundleId && asciiLowercased(*app.bundleId) == wanted)
                out.push_back(targetOf(entry, app));
        }
    }
    return out;
}

std::optional<RevenueCatTarget> RevenueCatDirectory::find(const std::string& bundleId) const {
    auto found = candidates(bundleId);
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::optional<RevenueCatTarget> RevenueCatDirectory::find(const std::string& projectId,
                                                          const std::string& appId) const {
    for (const auto& entry : entries) {
        if (entry.project.id != projectId) continue;
        for (const auto& app : entry.apps) {
            if (app.id == appId) return targetOf(entry, app);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

RevenueCatMatch RevenueCatDirectory::match(const std::optional<std::string>& bundleId,
                                           const std::optional<std::string>& appName,
                                           const RevenueCatChoice& choice) const {
    using Kind = RevenueCatMatch::Kind;
    if (choice.kind == RevenueCatChoice::Kind::explicitApp) {
        auto target = find(choice.projectId, choice.appId);
        if (!target) return {Kind::notFound, std::nullopt, {}, {}};
        return {Kind::target, std::move(target), "chosen in Settings", {}};
    }
    if (choice.kind == RevenueCatChoice::Kind::none) return {Kind::disabled, std::nullopt, {}, {}};
    if (!bundleId) return {Kind::notFound, std::nullopt, {}, {}};

    auto found = candidates(*bundleId);
    if (found.empty()) return {Kind::notFound, std::nullopt, {}, {}};
    if (found.size() == 1)
        return {Kind::target, found.front(), "the only App Store app with bundle id " + *bundleId, {}};

    std::optional<std::string> name = appName;
    if (!name) {
        auto hint = nameHints.find(asciiLowercased(*bundleId));
        if (hint != nameHints.end()) name = hint->second;
    }
    if (!name) return {Kind::needsChoice, std::nullopt, {}, found};

    std::vector<std::pair<int, std::size_t>> scored;
    for (std::size_t i = 0; i < found.size(); ++i)
        scored.emplace_back(nameScore(*name, found[i].app.name) + nameScore(*name, found[i].project.name), i);
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (scored[0].first < 40 || scored[1].first >= scored[0].first) return {Kind::needsChoice, std::nullopt, {}, found};

    const auto& best = found[scored[0].second];
    std::string reason = formatInt(static_cast<std::int64_t>(found.size())) + " apps share bundle id " + *bundleId +
                         "; the names of " + quoted(best.app.name) + " / project " + quoted(best.project.name) +
                         " fit " + quoted(name) + " best";
    return {Kind::target, best, std::move(reason), {}};
}

RevenueCatResolution RevenueCatDirectory::resolve(const std::optional<std::string>& bundleId,
                                                  const RevenueCatChoice& choice) const {
    const auto matched = match(bundleId, std::nullopt, choice);
    switch (matched.kind) {
        case RevenueCatMatch::Kind::target: return {RevenueCatResolution::Kind::target, matched.target};
        case RevenueCatMatch::Kind::disabled: return {RevenueCatResolution::Kind::disabled, std::nullopt};
        default: return {RevenueCatResolution::Kind::notFound, std::nullopt};
    }
}

}  // namespace zentor
