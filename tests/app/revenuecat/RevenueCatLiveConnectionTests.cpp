#include <QCoreApplication>
#include <QThread>

#include "Zentor/revenuecat/model/RevenueCatConnection.h"
#include "Zentor/revenuecat/model/RevenueCatErrorText.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/ErrorPtr.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "app/revenuecat/RevenueCatModelFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace zentor {
namespace {

using test::RevenueCatModelFixture;

struct StateAnswer {
    bool connected = false;
    RevenueCatChoice choice = RevenueCatChoice::none();
    bool onMainThread = false;
};

bool onMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Reads the connection state as the campaigns do, on the main thread, and waits for the
// answer while the event loop serves the model.
StateAnswer readState(RevenueCatConnection& connection, const std::string& adamId) {
    std::optional<StateAnswer> answer;
    connection.readState(adamId, [&](bool connected, RevenueCatChoice choice) {
        answer = StateAnswer{connected, choice, onMainThread()};
    });
    EXPECT_TRUE(test::waitFor([&] { return answer.has_value(); }));
    return answer.value_or(StateAnswer{});
}

struct DirectoryAnswer {
    std::optional<RevenueCatDirectory> directory;
    std::exception_ptr error;
};

DirectoryAnswer readDirectory(RevenueCatConnection& connection) {
    std::optional<DirectoryAnswer> answer;
    connection.directory([&](std::optional<RevenueCatDirectory> directory, std::exception_ptr error) {
        EXPECT_TRUE(onMainThread());
        answer = DirectoryAnswer{std::move(directory), error};
    });
    EXPECT_TRUE(test::waitFor([&] { return answer.has_value(); }));
    return answer.value_or(DirectoryAnswer{});
}

TEST(RevenueCatLiveConnection, ConnectedOnceAKeyOrASignInIsSaved) {
    struct Case {
        bool key;
        bool signIn;
        bool connected;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        RevenueCatModelFixture f;
        if (c.key) f.storeKeys({"k1"});
        if (c.signIn) f.storeTokens(test::sampleTokens());
        auto& model = f.make();
        const StateAnswer answer = readState(*model.connection(), "42");
        EXPECT_EQ(answer.connected, c.connected);
        EXPECT_TRUE(answer.onMainThread);
        EXPECT_TRUE(model.access()->keysLoaded());
    }
}

TEST(RevenueCatLiveConnection, FollowsAKeyConnectedMeanwhile) {
    RevenueCatModelFixture f;
    f.server.projects = {{"k1", R"([{"id":"p1"}])"}};
    auto& model = f.make();
    EXPECT_FALSE(readState(*model.connection(), "42").connected);
    EXPECT_EQ(f.connect("k1", false), std::nullopt);
    EXPECT_TRUE(readState(*model.connection(), "42").connected);
}

TEST(RevenueCatLiveConnection, ReadsTheChoiceAndTheModelsDirectory) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.server.projects = {{"k1", R"([{"id":"p1","name":"Sky"}])"}};
    f.server.apps = {{"p1", test::oneRcApp}};
    auto& model = f.make();
    model.catalog()->setChoice(RevenueCatChoice::explicitApp("p1", "a1"), "42");
    auto connection = model.connection();
    EXPECT_EQ(connection->choice("42"), RevenueCatChoice::explicitApp("p1", "a1"));
    EXPECT_EQ(connection->choice("7"), RevenueCatChoice::automatic());
    EXPECT_EQ(readState(*connection, "42").choice, RevenueCatChoice::explicitApp("p1", "a1"));

    const DirectoryAnswer answer = readDirectory(*connection);
    ASSERT_FALSE(answer.error);
    ASSERT_TRUE(answer.directory);
    ASSERT_TRUE(model.catalog()->directory());
    EXPECT_EQ(*answer.directory, *model.catalog()->directory());
    ASSERT_TRUE(answer.directory->find("com.sky"));
    EXPECT_EQ(answer.directory->find("com.sky")->apiKey, "k1");
}

TEST(RevenueCatLiveConnection, ADirectoryErrorReachesTheCaller) {
    RevenueCatModelFixture f;
    auto& model = f.make();
    const DirectoryAnswer answer = readDirectory(*model.connection());
    EXPECT_FALSE(answer.directory);
    ASSERT_TRUE(answer.error);
    bool noKey = false;
    try {
        std::rethrow_exception(answer.error);
    } catch (const RevenueCatError& error) {
        noKey = error.kind() == RevenueCatError::Kind::noKey;
    } catch (...) {}
    EXPECT_TRUE(noKey);
}

TEST(RevenueCatLiveConnection, AGoneModelReportsNothingConnected) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.make();
    auto connection = f.model->connection();
    f.model.reset();
    EXPECT_FALSE(readState(*connection, "1").connected);
    EXPECT_EQ(connection->choice("1"), RevenueCatChoice::none());
    const DirectoryAnswer answer = readDirectory(*connection);
    EXPECT_FALSE(answer.directory);
    EXPECT_TRUE(isCancellation(answer.error));
}

TEST(RevenueCatLiveConnection, SentencesAreTheModels) {
    RevenueCatModelFixture f;
    auto connection = f.make().connection();
    const auto error = std::make_exception_ptr(TransportError(TransportError::Kind::timedOut, "timed out"));
    EXPECT_EQ(connection->message(error), revenueCatErrorMessage(error));
    EXPECT_EQ(connection->details(error), "timed out");
}

}  // namespace
}  // namespace zentor
