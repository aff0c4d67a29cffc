#include "ZentorCore/revenuecat/RevenueCatDirectory.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "helpers/ScopedICULocale.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

using test::ScriptedTransport;

// Answers per credential: the projects each one lists and the apps (or a status) of each
// project it reads.
struct DirectoryServer {
    std::map<std::string, std::string> projects;                      // credential -> items JSON
    std::map<std::pair<std::string, std::string>, std::string> apps;  // credential, project -> items JSON
    std::map<std::string, int> projectFailures;                       // credential -> status
    std::map<std::pair<std::string, std::string>, int> appFailures;   // credential, project -> status
    std::vector<std::string> calls;

    HTTPResponse answer(const HTTPRequest& request) {
        const std::string credential = request.headers.at("Authorization").substr(7);
        // The list's own path; its paging query is the client's business.
        const std::string target = request.url.substr(std::string("https://rc.test/v2/").size());
        const std::string path = target.substr(0, target.find('?'));
        calls.push_back(credential + " " + path);
        if (path == "projects") {
            if (projectFailures.contains(credential)) return test::answer(projectFailures[credential], "{}");
            return test::answer(200, R"({"items":)" + projects[credential] + "}");
        }
        const std::string project = path.substr(9, path.size() - 9 - 5);
        if (appFailures.contains({credential, project}))
            return test::answer(appFailures[{credential, project}], R"({"message":"nope"})");
        return test::answer(200, R"({"items":)" + apps[{credential, project}] + "}");
    }
};

struct DirectoryFixture {
    DirectoryFixture() {
        transport->setFallback([this](const HTTPRequest& request) { return server.answer(request); });
    }
    RevenueCatDirectory build(std::vector<std::string> keys, bool withSignIn = false) {
        std::optional<RevenueCatTokenSource> oauth;
        if (withSignIn) oauth = RevenueCatTokenSource{"oauth", [](std::stop_token) { return std::string("signin"); }};
        return RevenueCatDirectory::build(keys, oauth, transport, "https://rc.test/v2", sleeper.sleeper());
    }
    DirectoryServer server;
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    RecordingSleeper sleeper;
};

const char* oneApp = R"([{"id":"a","name":"App","type":"app_store","app_store":{"bundle_id":"com.x"}}])";

TEST(DirectoryBuild, SignInFirstAndEveryProjectOnce) {
    DirectoryFixture f;
    f.server.projects = {
        {"signin", R"([{"id":"p1"}])"}, {"k1", R"([{"id":"p1"},{"id":"p2"}])"}, {"k2", R"([{"id":"p2"},{"id":"p3"}])"}};
    f.server.apps = {{{"signin", "p1"}, oneApp}, {{"k1", "p2"}, oneApp}, {{"k2", "p3"}, "[]"}};
    const auto directory = f.build({"k1", "k2"}, true);
    ASSERT_EQ(directory.projectCount(), 3u);
    EXPECT_EQ(directory.entries[0].apiKey, "oauth");
    ASSERT_TRUE(directory.entries[0].tokenSource);
    EXPECT_EQ(directory.entries[1].apiKey, "k1");
    EXPECT_FALSE(directory.entries[1].tokenSource);
    EXPECT_EQ(directory.entries[2].project.id, "p3");
    EXPECT_EQ(directory.appCount(), 2u);
    EXPECT_EQ(f.server.calls, (std::vector<std::string>{"signin projects", "signin projects/p1/apps", "k1 projects",
                                                        "k1 projects/p2/apps", "k2 projects", "k2 projects/p3/apps"}));
}

TEST(DirectoryBuild, FailuresOnlyForProjectsNoCredentialRead) {
    DirectoryFixture f;
    f.server.projects = {{"k1", R"([{"id":"p1","name":"One"},{"id":"p2"}])"}, {"k2", R"([{"id":"p1"},{"id":"p2"}])"}};
    f.server.appFailures = {{{"k1", "p1"}, 500}, {{"k1", "p2"}, 404}, {{"k2", "p2"}, 503}};
    f.server.apps = {{{"k2", "p1"}, oneApp}};
    const auto directory = f.build({"k1", "k2"});
    ASSERT_EQ(directory.entries.size(), 1u);
    EXPECT_EQ(directory.entries[0].apiKey, "k2");
    ASSERT_EQ(directory.failures.size(), 1u);
    EXPECT_EQ(directory.failures[0].projectId, "p2");
    EXPECT_EQ(directory.failures[0].details, "HTTP 503: nope");
}

TEST(DirectoryBuild, ThrowsOnlyWhenNoCredentialListsProjects) {
    DirectoryFixture f;
    EXPECT_THROW(f.build({}), RevenueCatError);
    f.server.projectFailures = {{"k1", 401}, {"k2", 500}};
    try {
        f.build({"k1", "k2"});
        FAIL();
    } catch (const RevenueCatError& error) {
        EXPECT_EQ(error.kind(), RevenueCatError::Kind::unauthorized);
    }
    f.server.projectFailures.erase("k2");
    f.server.projects["k2"] = "[]";
    EXPECT_EQ(f.build({"k1", "k2"}).projectCount(), 0u);
}

RevenueCatDirectory directoryOf(std::vector<std::pair<RCProject, std::vector<RCApp>>> projects) {
    RevenueCatDirectory directory;
    for (auto& [project, apps] : projects) directory.entries.push_back({"k", std::nullopt, project, apps});
    return directory;
}

TEST(DirectoryMatch, AppStoreAppsAndCandidates) {
    ScopedICULocale locale("en_US");
    const auto directory = directoryOf({{{"p1", "Zeta"},
                                         {{"a1", "beta", "app_store", std::nullopt},
                                          {"a2", "Mac", "mac_app_store", "com.x"},
                                          {"a3", "Alpha", std::nullopt, "COM.X"},
                                          {"a4", "Beta", "APP_STORE", "com.x"}}},
                                        {{"p2", "Able"}, {{"a5", "beta", "app_store", "com.y"}}}});
    std::vector<std::string> order;
    for (const auto& target : directory.appStoreApps()) order.push_back(target.app.id);
    EXPECT_EQ(order, (std::vector<std::string>{"a3", "a5", "a1", "a4"}));
    std::vector<std::string> found;
    for (const auto& target : directory.candidates("com.X")) found.push_back(target.app.id);
    EXPECT_EQ(found, (std::vector<std::string>{"a3", "a4"}));
    EXPECT_EQ(directory.find("p2", "a5")->app.id, "a5");
    EXPECT_FALSE(directory.find("p2", "a1"));
}

TEST(DirectoryMatch, ChoicesAndScores) {
    auto directory = directoryOf({{{"p1", "Weather Pro"}, {{"a1", "Weather Pro", "app_store", "com.w"}}},
                                  {{"p2", "Other"}, {{"a2", "Sunny Weather", "app_store", "com.w"}}},
                                  {{"p3", std::nullopt}, {{"a3", std::nullopt, "app_store", "com.single"}}}});
    using Kind = RevenueCatMatch::Kind;
    EXPECT_EQ(directory.match("com.w", std::nullopt, RevenueCatChoice::explicitApp("p2", "a2")).reason,
              "chosen in Settings");
    EXPECT_EQ(directory.match("com.w", std::nullopt, RevenueCatChoice::explicitApp("p2", "zz")).kind, Kind::notFound);
    EXPECT_EQ(directory.match("com.w", std::nullopt, RevenueCatChoice::none()).kind, Kind::disabled);
    EXPECT_EQ(directory.match(std::nullopt, "x", RevenueCatChoice::automatic()).kind, Kind::notFound);
    EXPECT_EQ(directory.match("COM.Single", std::nullopt, {}).reason,
              "the only App Store app with bundle id COM.Single");
    EXPECT_EQ(directory.match("com.w", std::nullopt, {}).kind, Kind::needsChoice);

    // 90 + 90 against 20 + 0.
    const auto best = directory.match("com.w", "Weather Pro – Forecasts", {});
    ASSERT_EQ(best.kind, Kind::target);
    EXPECT_EQ(best.target->app.id, "a1");
    EXPECT_EQ(best.reason,
              "2 apps share bundle id com.w; the names of \"Weather Pro\" / project \"Weather Pro\" fit "
              "\"Weather Pro – Forecasts\" best");
    directory.nameHints["com.w"] = "Weather Pro";
    EXPECT_EQ(directory.resolve("com.w", {}).target->app.id, "a1");
    EXPECT_EQ(directory.match("com.w", "Totally Different", {}).kind, Kind::needsChoice);  // 0 and 0
}

TEST(DirectoryMatch, NameScoreRules) {
    struct Case {
        const char* app;
        std::optional<std::string> candidate;
        int score;
    };
    const Case cases[] = {
        {"Café Finder - Find coffee", "CAFE FINDER", 90},
        {"Budget (Lite)", "budget", 90},
        {"Notes", "Notes Plus Edition", 70},
        {"Great Sleep Sounds", "Sounds of Rain", 20},
        {"Great Sleep Sounds", std::nullopt, 0},
        {"Great", "!!!", 0},
        {"Ab", "Abc", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RevenueCatDirectory::nameScore(c.app, c.candidate), c.score) << c.app;

    // 40 against 20 picks; 20 against 0 does not.
    const auto directory = directoryOf({{{"p1", "Qqq"}, {{"a1", "Sleep Rain", "app_store", "com.s"}}},
                                        {{"p2", "Zzz"}, {{"a2", "Sleep", "app_store", "com.s"}}}});
    EXPECT_EQ(directory.match("com.s", "Deep Sleep Rain Sounds", {}).target->app.id, "a1");
    EXPECT_EQ(directory.match("com.s", "Rain Forest", {}).kind, RevenueCatMatch::Kind::needsChoice);
}

TEST(DirectoryChoice, StoredForms) {
    EXPECT_EQ(RevenueCatChoice::fromStored("none"), RevenueCatChoice::none());
    EXPECT_EQ(RevenueCatChoice::fromStored("None"), RevenueCatChoice::automatic());
    EXPECT_EQ(RevenueCatChoice::fromStored(std::nullopt), RevenueCatChoice::automatic());
    EXPECT_EQ(RevenueCatChoice::fromStored("p/a"), RevenueCatChoice::explicitApp("p", "a"));
    EXPECT_EQ(RevenueCatChoice::fromStored("/p"), RevenueCatChoice::automatic());
    EXPECT_EQ(RevenueCatChoice::fromStored("p/"), RevenueCatChoice::automatic());
    EXPECT_EQ(RevenueCatChoice::fromStored("p//a"), RevenueCatChoice::explicitApp("p", "/a"));
    EXPECT_EQ(RevenueCatChoice::fromStored("p/a/b"), RevenueCatChoice::explicitApp("p", "a/b"));
    EXPECT_EQ(RevenueCatChoice::explicitApp("p", "a").stored(), "p/a");
    EXPECT_FALSE(RevenueCatChoice::automatic().stored());
}

}  // namespace
}  // namespace zentor
