#include "SimTestSupport.h"
#include "helpers/TempDir.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zentor::test {
namespace {

class SimFaults : public SimFixture {
protected:
    void startWith(std::map<std::int64_t, sim::ScheduledFault> scheduled) {
        sim::SimOptions options;
        options.seed = 3;
        options.faults.scheduled = std::move(scheduled);
        options.faults.retryAfterSeconds = 7;
        options.logPath = (dir_.path() / "requests.log").string();
        startSim(options);
    }
    HTTPResponse campaigns() { return post("/v1/campaigns/query", "{}", firstOrg()); }

    TempDir dir_;
};

TEST_F(SimFaults, TheNthRequestMeetsItsFault) {
    struct Case {
        std::string name;
        sim::ScheduledFault fault;
        int status;  // 0: the connection is lost
    };
    for (const Case& c : std::vector<Case>{{"429", {sim::FaultKind::tooMany, 0}, 429},
                                           {"503", {sim::FaultKind::serverError, 503}, 503},
                                           {"malformed", {sim::FaultKind::malformed, 0}, 200},
                                           {"drop", {sim::FaultKind::drop, 0}, 0},
                                           {"revoke", {sim::FaultKind::revoke, 0}, 401}}) {
        SCOPED_TRACE(c.name);
        startWith({{2, c.fault}});
        EXPECT_EQ(campaigns().status, 200);
        if (c.status == 0) {
            try {
                campaigns();
                ADD_FAILURE() << "the answer arrived whole";
            } catch (const TransportError& error) {
                EXPECT_EQ(error.kind, TransportError::Kind::connectionLost);
            }
        } else {
            auto faulty = campaigns();
            EXPECT_EQ(faulty.status, c.status);
            if (c.fault.kind == sim::FaultKind::tooMany) {
                EXPECT_EQ(faulty.header("retry-after"), "7");
            }
            if (c.fault.kind == sim::FaultKind::malformed) {
                EXPECT_THROW(parseJSON(faulty.body), JSONDecodingError);
            }
        }
        auto after = campaigns();
        EXPECT_EQ(after.status, 200);
        EXPECT_NO_THROW(parseJSON(after.body));
        // Closing the client's pooled connections first lets the server stop at once.
        transport_ = std::make_shared<CurlTransport>();
        sim_.reset();
    }
}

TEST_F(SimFaults, TheClientRidesOutAThrottleAndADroppedConnection) {
    startWith({{1, {sim::FaultKind::tooMany, 0}}, {2, {sim::FaultKind::drop, 0}}});
    auto listed = client(firstOrg()).campaigns(std::nullopt);
    EXPECT_EQ(listed.size(), 6u);
    // Waits: the answer's retry-after, then the delay after a second failed attempt.
    EXPECT_EQ(sleeper_.waits(), (std::vector<double>{7, 2}));
}

TEST_F(SimFaults, TheLogHasOneLineWithStartAndEndPerRequest) {
    startWith({{2, {sim::FaultKind::tooMany, 0}}});
    campaigns();
    campaigns();
    get("/v1/me");
    transport_ = std::make_shared<CurlTransport>();
    sim_.reset();  // stops the server, so every line is written
    std::ifstream log(dir_.path() / "requests.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("1 POST /v1/campaigns/query status=200 start=", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("status=429"), std::string::npos);
    EXPECT_NE(lines[1].find("fault=429"), std::string::npos);
    EXPECT_EQ(lines[2].rfind("3 GET /v1/me status=200", 0), 0u) << lines[2];
    for (const auto& line : lines) {
        auto start = parseDouble(
            line.substr(line.find("start=") + 6, line.find(' ', line.find("start=")) - line.find("start=") - 6));
        auto end =
            parseDouble(line.substr(line.find("end=") + 4, line.find(' ', line.find("end=")) - line.find("end=") - 4));
        ASSERT_TRUE(start && end) << line;
        EXPECT_LE(*start, *end);
    }
}

TEST_F(SimFaults, TheRateLimitCountsDownAndThenAnswers429) {
    sim::SimOptions options;
    options.seed = 3;
    options.rateLimit = 2;
    startSim(options);
    auto first = campaigns();
    auto second = campaigns();
    auto third = campaigns();
    EXPECT_EQ(first.header("ratelimit-remaining"), "1");
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.header("ratelimit-remaining"), "0");
    EXPECT_EQ(third.status, 429);
    auto retryAfter = parseInt(third.header("retry-after").value_or(""));
    ASSERT_TRUE(retryAfter);
    EXPECT_GE(*retryAfter, 0);
    EXPECT_LE(*retryAfter, 60);
    // The token endpoint and the App Store lookup do not count.
    EXPECT_FALSE(get("/lookup?id=1&country=us", "").header("ratelimit-remaining").has_value());
}

// The executable prints its address and serves until SIGTERM.
TEST(SimExecutable, PrintsItsAddressAndStopsOnSigterm) {
    curlGlobalInit();
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args{ADS_SIM_EXECUTABLE, "--port", "0", "--seed", "4", "--token", "tk"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, ADS_SIM_EXECUTABLE, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);

    std::string line;
    char c = 0;
    while (line.size() < 200 && read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    close(out[0]);
    const std::string prefix = "listening on http://127.0.0.1:";
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    if (line.rfind(prefix, 0) == 0) {
        CurlTransport transport;
        auto answer = transport.send(
            HTTPRequest{line.substr(13) + "/v1/me", "GET", {{"Authorization", "Bearer tk"}}, std::nullopt});
        EXPECT_EQ(answer.status, 200);
    }
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace zentor::test
