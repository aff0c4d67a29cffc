#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include "Zentor/shell/SingleInstance.h"
#include "app/helpers/QtWait.h"
#include "helpers/ScopedEnv.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <barrier>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace zentor::test {
namespace {

namespace fs = std::filesystem;

const std::string bundleId = "app.vantiro.Vantiro";

// A user of their own: a home and every per-user folder, the runtime folder included, in a
// temporary folder; this process and the copies of the application it starts use them.
class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() {
        fs::create_directories(runtimeFolder());
        fs::permissions(runtimeFolder(), fs::perms::owner_all, fs::perm_options::replace);
        for (const auto& [name, value] : folders()) environment.push_back(std::make_unique<ScopedEnv>(name, value));
    }

    fs::path runtimeFolder() const { return home.path() / "run"; }
    fs::path settingsFile() const { return home.path() / ".config" / bundleId / "defaults.json"; }

    std::vector<std::pair<const char*, std::string>> folders() const {
        const fs::path root = home.path();
        return {{"HOME", root.string()},
                {"XDG_CONFIG_HOME", (root / ".config").string()},
                {"XDG_DATA_HOME", (root / ".local/share").string()},
                {"XDG_STATE_HOME", (root / ".local/state").string()},
                {"XDG_CACHE_HOME", (root / ".cache").string()},
                {"XDG_RUNTIME_DIR", runtimeFolder().string()}};
    }

    // The application as a user starts it, on the offscreen platform, in this test's folders.
    std::unique_ptr<QProcess> startApplication() {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : folders()) environment.insert(name, QString::fromStdString(value));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(VANTIRO_EXECUTABLE), QStringList());
        return process;
    }

    static sockaddr_un addressOf(const QString& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string text = path.toStdString();
        std::memcpy(address.sun_path, text.c_str(), std::min(text.size() + 1, sizeof(address.sun_path) - 1));
        return address;
    }

    // Leaves a socket file that nobody listens on, as a copy that crashed does.
    static void leaveStaleSocket(const QString& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        const sockaddr_un address = addressOf(path);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
        ASSERT_TRUE(fs::exists(path.toStdString()));
    }

    // A plain client of the socket; -1 when it cannot connect.
    static int connectTo(const QString& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = addressOf(path);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    }

    static bool send(int fd, const std::string& bytes) {
        return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    TempDir home;
    std::vector<std::unique_ptr<ScopedEnv>> environment;
};

TEST_F(SingleInstanceTest, SocketLivesInTheRuntimeFolderNamedAfterTheBundle) {
    EXPECT_EQ(SingleInstance::socketPath(bundleId).toStdString(),
              (runtimeFolder() / "app.vantiro.Vantiro.instance").string());
    EXPECT_TRUE(SingleInstance::socketPath("").isEmpty());
}

TEST_F(SingleInstanceTest, LaterLaunchAsksTheListeningOneToShowItsWindow) {
    SingleInstance first(bundleId);
    SignalLog shown(&first, &SingleInstance::showRequested);
    EXPECT_FALSE(first.handOverToRunning()) << "nobody runs yet";
    ASSERT_TRUE(first.listen());

    SingleInstance second(bundleId);
    EXPECT_TRUE(second.handOverToRunning());
    EXPECT_TRUE(waitFor([&] { return shown.count() == 1; }));
    runEventsFor(20);
    EXPECT_EQ(shown.count(), 1) << "one request, one showing";
}

TEST_F(SingleInstanceTest, SocketLeftByACrashedCopyIsReplaced) {
    leaveStaleSocket(SingleInstance::socketPath(bundleId));
    SingleInstance next(bundleId);
    SignalLog shown(&next, &SingleInstance::showRequested);
    EXPECT_FALSE(next.handOverToRunning()) << "nobody answers on a dead socket";
    ASSERT_TRUE(next.listen());

    SingleInstance later(bundleId);
    EXPECT_TRUE(later.handOverToRunning());
    EXPECT_TRUE(waitFor([&] { return shown.count() == 1; }));
}

TEST_F(SingleInstanceTest, OnlyTheShowRequestShowsAndOverlongRequestsAreCutOff) {
    SingleInstance first(bundleId);
    SignalLog shown(&first, &SingleInstance::showRequested);
    ASSERT_TRUE(first.listen());

    // A client that is not a copy of the application; its lines are read in order, so once the
    // last one showed the window the others were read and did nothing.
    const int fd = connectTo(SingleInstance::socketPath(bundleId));
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(send(fd, "quit\nshowing\nSHOW\n show\nshow\n"));
    ASSERT_TRUE(waitFor([&] { return shown.count() > 0; }));
    EXPECT_EQ(shown.count(), 1);

    // A line longer than any request is not kept waiting for its end: the connection is closed.
    ASSERT_TRUE(send(fd, std::string(200, 'x')));
    EXPECT_TRUE(waitFor([&] {
        char byte = 0;
        return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    }));
    ::close(fd);
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(SingleInstanceTest, OfTwoLaunchesAtTheSameMomentExactlyOneRuns) {
    // Two launches released together, many times over: without the lock both could find no
    // socket, both listen, and the later one replace the earlier one's socket, so both ran.
    constexpr int rounds = 150;
    int bothRan = 0;
    int noneRan = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string id = bundleId + ".race" + std::to_string(round);
        std::array<SingleInstance::Role, 2> roles{};
        std::barrier start(2);
        std::barrier claimed(2);  // the one that listens keeps listening until both have claimed
        std::array<std::unique_ptr<QThread>, 2> launches;
        for (std::size_t i = 0; i < launches.size(); ++i) {
            launches[i].reset(QThread::create([&, i] {
                SingleInstance instance(id);
                start.arrive_and_wait();
                roles[i] = instance.claim();
                claimed.arrive_and_wait();
            }));
            launches[i]->start();
        }
        for (auto& launch : launches) ASSERT_TRUE(launch->wait(30000));
        const auto primaries = std::count(roles.begin(), roles.end(), SingleInstance::Role::primary);
        if (primaries == 2) ++bothRan;
        if (primaries == 0) ++noneRan;
    }
    EXPECT_EQ(bothRan, 0) << "rounds of " << rounds << " in which both launches ran";
    EXPECT_EQ(noneRan, 0) << "rounds of " << rounds << " in which neither ran";
}

TEST_F(SingleInstanceTest, SecondLaunchOfTheApplicationHandsOverAndEndsWithoutStarting) {
    SingleInstance running(bundleId);
    SignalLog shown(&running, &SingleInstance::showRequested);
    ASSERT_TRUE(running.listen());

    std::unique_ptr<QProcess> second = startApplication();
    ASSERT_TRUE(second->waitForStarted(30000));
    // The event loop runs while waiting, so this process takes the request as it comes.
    ASSERT_TRUE(waitFor([&] { return second->state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(waitFor([&] { return shown.count() == 1; }));
    EXPECT_FALSE(fs::exists(settingsFile())) << "the second launch went on to start the application";
}

TEST_F(SingleInstanceTest, RunningApplicationTakesRequestsAndItsSocketIsReplacedAfterACrash) {
    std::unique_ptr<QProcess> first = startApplication();
    ASSERT_TRUE(first->waitForStarted(30000));
    SingleInstance later(bundleId);
    // The application listens once it is up; until then nobody answers.
    ASSERT_TRUE(waitFor([&] { return later.handOverToRunning() || first->state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(first->state(), QProcess::Running) << "the application ended on its own";
    EXPECT_TRUE(waitFor([&] { return fs::exists(settingsFile()); }, 60000))
        << "a launch that goes on writes the settings file, which the second launch above must not";

    first->kill();
    ASSERT_TRUE(first->waitForFinished(30000));
    ASSERT_TRUE(fs::exists(SingleInstance::socketPath(bundleId).toStdString())) << "a crash leaves the socket";
    SingleInstance next(bundleId);
    EXPECT_FALSE(next.handOverToRunning());
    EXPECT_TRUE(next.listen());
}

}  // namespace
}  // namespace zentor::test
