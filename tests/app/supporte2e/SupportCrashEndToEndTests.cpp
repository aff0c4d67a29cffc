/*
 * Takes a crash report along its whole path: a forked child installs the crash handler and dies of
 * a real fault, the handler leaves a file in a temporary folder, and a later launch of the support
 * model sends it through curl to a local simulated server. The launches share defaults and folder,
 * so what one records decides what the next one sends. One launch must come before the crash,
 * since a launch without a stored starting mark only sets that mark.
 */
#include <QThreadPool>

#include "Zentor/support/model/SupportModel.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/support/CrashHandler.h"
#include "ZentorCore/support/MachineNames.h"
#include "ZentorCore/support/SupportClient.h"
#include "app/helpers/QtWait.h"
#include "app/helpers/TestPool.h"
#include "helpers/TempDir.h"
#include "tools/support-sim/SupportSimServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace zentor {
namespace {

// Runs in the forked child: the application's crash handler, then a real fault (one that
// -fsanitize=null is told to let happen rather than report).
__attribute__((no_sanitize("null"))) void crashLikeTheApp(const std::filesystem::path& folder) {
    // A core size limit of zero keeps the deliberate crash from leaving a core file behind.
    const rlimit noCoreFile{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCoreFile);
    // Exit codes 3 and 4 tell a failed install from a fault that did not kill the child. Either
    // one fails the test, which expects death by signal, and _Exit skips the exit handlers the
    // child inherited from the test process.
    if (!CrashHandler::install(folder, "Vantiro", "app.vantiro.Vantiro")) std::_Exit(3);
    // The volatile pointer stops the compiler from assuming it is null, and the volatile target
    // keeps the write from being dropped.
    volatile int* volatile target = nullptr;
    *target = 1;
    std::_Exit(4);
}

// A launch of the application as far as support goes: a fresh model over the same settings,
// folder and stand-in, whose crash scan runs to its end.
class SupportCrashLaunches {
public:
    SupportCrashLaunches(std::filesystem::path folder, std::string baseURL, std::string homePath)
        : folder_(std::move(folder)), baseURL_(std::move(baseURL)), homePath_(std::move(homePath)) {}

    // The model lives only inside this call, so the next launch knows nothing but what is in the
    // defaults and the folder.
    void launch() {
        SupportModelDependencies deps;
        deps.client = std::make_shared<SupportClient>(baseURL_, std::make_shared<CurlTransport>(), 10.0);
        deps.defaults = defaults;
        deps.sleeper = sleeper_.sleeper();
        deps.bundle = BundleInfo{"app.vantiro.Vantiro", "Vantiro", "1.2", "34"};
        deps.reportsFolder = folder_;
        deps.homePath = homePath_;
        deps.names = std::make_shared<MachineNames>([] { return std::string("nobody-in-particular"); },
                                                    [] { return std::string("Debian GNU/Linux 12"); });
        deps.pool = &pool_;
        SupportModel model(std::move(deps));
        bool finished = false;
        QObject::connect(&model, &SupportModel::crashScanFinished, [&] { finished = true; });
        model.scanCrashReports();
        ASSERT_TRUE(test::waitFor([&] { return finished; }));
    }

    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();

private:
    std::filesystem::path folder_;
    std::string baseURL_;
    std::string homePath_;
    RecordingSleeper sleeper_;
    test::TestPool pool_;
};

TEST(SupportCrashEndToEnd, AReportOfTheCrashHandlerIsSentScrubbedAtTheNextLaunchThenNotAgain) {
    TempDir dir;
    const auto folder = dir / "DiagnosticReports";
    supportsim::SupportSimServer service;
    service.start();
    // libcurl's global set-up is done once here, before the launches send from pool threads.
    curlGlobalInit();
    // The C library's folder stands in for the home folder the scrubber takes out of the
    // backtrace: every backtrace passes through the C library.
    Dl_info libcInfo{};
    // dladdr returns zero on failure and otherwise names the shared object that holds the address.
    // If that were /lib/libc.so.6, the home folder would be /lib and a scrubbed frame would
    // contain "~/libc.so.6(".
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&::getpid), &libcInfo), 0);
    const std::filesystem::path libc = libcInfo.dli_fname;
    ASSERT_TRUE(libc.is_absolute()) << libc;
    const std::string home = libc.parent_path().string();
    SupportCrashLaunches launches(folder, service.baseUrl(), home);

    launches.launch();  // the first launch only notes when reports start to count
    EXPECT_TRUE(service.requests().empty());

    // The fast style only forks, so the child writes to this very folder. The threadsafe style
    // would run the test again in a new process, with another temporary folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The handler has to write its report and still let SIGSEGV end the process. The empty pattern
    // accepts whatever the child prints.
    EXPECT_EXIT(crashLikeTheApp(folder), testing::KilledBySignal(SIGSEGV), "");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    ASSERT_EQ(names.size(), 1u);

    launches.launch();
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/crash");
    EXPECT_EQ(requests[0].status, 200);
    const nlohmann::json body = nlohmann::json::parse(requests[0].body);
    EXPECT_EQ(body.at("reportId"), names[0]);
    EXPECT_EQ(body.at("os"), "Debian GNU/Linux 12");
    const std::string report = body.at("report").get<std::string>();
    EXPECT_EQ(report.rfind("Process: Vantiro [", 0), 0u) << report;
    EXPECT_NE(report.find("\nIdentifier: app.vantiro.Vantiro\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Signal: SIGSEGV (11)"), std::string::npos) << report;
    EXPECT_NE(report.find("~/" + libc.filename().string() + "("), std::string::npos) << report;
    EXPECT_EQ(report.find(home + "/"), std::string::npos) << report;
    EXPECT_EQ(launches.defaults->value(SupportModel::handledKey), nlohmann::json::array({names[0]}));
    // This key shows that the server took the report as new, since a duplicate is marked as
    // handled without setting it.
    EXPECT_TRUE(launches.defaults->value(SupportModel::lastSentKey));

    launches.launch();
    EXPECT_EQ(service.requests().size(), 1u) << "a sent report is not sent again";
}

}  // namespace
}  // namespace zentor
