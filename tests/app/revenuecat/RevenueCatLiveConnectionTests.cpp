#include <gtest/gtest.h>

#include <future>

#include "app/revenuecat/RevenueCatModelFixture.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"

namespace zentor {
namespace {

using test::RevenueCatModelFixture;

// Runs `call` on a thread of its own, as the campaigns do, while the main thread's event
// loop serves the model; gives what it returned.
template <typename Call>
auto fromWorker(Call call) {
    auto result = std::async(std::launch::async, std::move(call));
    EXPECT_TRUE(test::waitFor([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return result.get();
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
        auto connection = model.connection();
        EXPECT_EQ(fromWorker([connection] { return connection->connected(); }), c.connected);
        EXPECT_TRUE(model.keysLoaded());
    }
}

TEST(RevenueCatLiveConnection, FollowsAKeyConnectedMeanwhile) {
    RevenueCatModelFixture f;
    f.server.projects = {{"k1", R"([{"id":"p1"}])"}};
    auto& model = f.make();
    auto connection = model.connection();
    EXPECT_FALSE(fromWorker([connection] { return connection->connected(); }));
    EXPECT_EQ(f.connect("k1", false), std::nullopt);
    EXPECT_TRUE(fromWorker([connection] { return connection->connected(); }));
}

TEST(RevenueCatLiveConnection, ReadsTheChoiceAndTheModelsDirectory) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.server.projects = {{"k1", R"([{"id":"p1","name":"Sky"}])"}};
    f.server.apps = {{"p1", test::oneRcApp}};
    auto& model = f.make();
    model.setChoice(RevenueCatChoice::explicitApp("p1", "a1"), "42");
    auto connection = model.connection();
    EXPECT_EQ(fromWorker([connection] { return connection->choice("42"); }), RevenueCatChoice::explicitApp("p1", "a1"));
    EXPECT_EQ(fromWorker([connection] { return connection->choice("7"); }), RevenueCatChoice::automatic());

    fromWorker([connection] { return connection->connected(); });
    const RevenueCatDirectory directory = fromWorker([connection] { return connection->directory({}); });
    ASSERT_TRUE(model.directory());
    EXPECT_EQ(directory, *model.directory());
    ASSERT_TRUE(directory.find("com.sky"));
    EXPECT_EQ(directory.find("com.sky")->apiKey, "k1");
}

TEST(RevenueCatLiveConnection, ADirectoryErrorReachesTheCaller) {
    RevenueCatModelFixture f;
    auto& model = f.make();
    auto connection = model.connection();
    const bool noKey = fromWorker([connection] {
        try {
            connection->directory({});
        } catch (const RevenueCatError& error) {
            return error.kind() == RevenueCatError::Kind::noKey;
        }
        return false;
    });
    EXPECT_TRUE(noKey);
}

TEST(RevenueCatLiveConnection, AStopRequestOrAGoneModelEndsTheWait) {
    RevenueCatModelFixture f;
    f.make();
    auto connection = f.model->connection();
    // The main thread is not serving the model: only the stop request can end the wait.
    std::stop_source stop;
    auto waiting = std::async(std::launch::async, [connection, token = stop.get_token()] {
        try {
            connection->directory(token);
        } catch (const CancelledError&) {
            return true;
        }
        return false;
    });
    stop.request_stop();
    EXPECT_TRUE(waiting.get());

    f.model.reset();
    EXPECT_FALSE(fromWorker([connection] { return connection->connected(); }));
    EXPECT_EQ(fromWorker([connection] { return connection->choice("1"); }), RevenueCatChoice::none());
}

TEST(RevenueCatLiveConnection, SentencesAreTheModels) {
    RevenueCatModelFixture f;
    auto connection = f.make().connection();
    const auto error = std::make_exception_ptr(TransportError(TransportError::Kind::timedOut, "timed out"));
    EXPECT_EQ(connection->message(error), RevenueCatModel::message(error));
    EXPECT_EQ(connection->details(error), "timed out");
}

}  // namespace
}  // namespace zentor
