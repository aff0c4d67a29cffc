#include <gtest/gtest.h>

#include <mutex>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThreadPool>
#include <nlohmann/json.hpp>

#include "Zentor/support/FeedbackSheet.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/support/SupportClient.h"
#include "tests/app/support/QtWait.h"
#include "tests/support/LocalHttpServer.h"

namespace zentor::test {
namespace {

// The sheet over the live transport and the support client, against a service on this machine.
class FeedbackLiveTest : public ::testing::Test {
protected:
    FeedbackLiveTest() {
        http.server().Post("/support/feedback", [this](const httplib::Request& request, httplib::Response& response) {
            int status = 0;
            {
                std::lock_guard lock(mutex);
                bodies.push_back(request.body);
                status = answerStatus;
            }
            response.status = status;
            response.set_content(status == 200 ? R"({"ok":true,"id":"f1"})" : "{}", "application/json");
        });
        http.start();
    }
    ~FeedbackLiveTest() override { pool.waitForDone(); }

    std::unique_ptr<FeedbackSheet> sheet() {
        auto client = std::make_shared<SupportClient>(http.baseUrl() + "/support/", std::make_shared<CurlTransport>(), 10.0);
        FeedbackSheetDependencies deps;
        deps.send = FeedbackSending::through(client, SupportEnvelope{"1.2", "34", "Debian GNU/Linux 12", "INSTALL-1"});
        deps.defaults = std::make_shared<InMemoryDefaults>();
        deps.pool = &pool;
        auto made = std::make_unique<FeedbackSheet>(std::move(deps), AppLook::calm);
        made->show();
        made->messageEditor()->setPlainText(QString::fromUtf8("Rank looks off \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"));
        made->emailField()->setText(" ann@example.com ");
        return made;
    }

    std::vector<std::string> received() {
        std::lock_guard lock(mutex);
        return bodies;
    }

    LocalHttpServer http;
    QThreadPool pool;
    std::mutex mutex;
    std::vector<std::string> bodies;
    int answerStatus = 200;
};

TEST_F(FeedbackLiveTest, FeedbackReachesTheServiceWithItsEnvelope) {
    auto s = sheet();
    s->sendButton()->click();
    ASSERT_TRUE(waitFor([&] { return s->state().kind == FeedbackSheet::SendState::Kind::sent; }));
    const auto bodies = received();
    ASSERT_EQ(bodies.size(), 1u);
    const auto body = nlohmann::json::parse(bodies.front());
    EXPECT_EQ(body.at("message"), "Rank looks off \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    EXPECT_EQ(body.at("email"), "ann@example.com");
    EXPECT_EQ(body.at("os"), "Debian GNU/Linux 12");
    EXPECT_EQ(body.at("installId"), "INSTALL-1");
    EXPECT_EQ(body.at("appVersion"), "1.2");
}

TEST_F(FeedbackLiveTest, RateLimitAndServerErrorsComeBackAsSentences) {
    const std::pair<int, std::string> cases[] = {
        {429, "Could not send: Too many messages just now. Please try again later."},
        {500, "Could not send: The server answered 500."},
    };
    for (const auto& [status, shown] : cases) {
        SCOPED_TRACE(status);
        {
            std::lock_guard lock(mutex);
            answerStatus = status;
        }
        auto s = sheet();
        s->sendButton()->click();
        ASSERT_TRUE(waitFor([&] { return s->state().kind == FeedbackSheet::SendState::Kind::failed; }));
        EXPECT_EQ(s->failureLabel()->text().toStdString(), shown);
    }
}

}  // namespace
}  // namespace zentor::test
