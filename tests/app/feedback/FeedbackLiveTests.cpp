#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThreadPool>

#include "Zentor/support/FeedbackSheet.h"
#include "Zentor/support/model/SupportModel.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/support/MachineNames.h"
#include "ZentorCore/support/SupportClient.h"
#include "app/helpers/TestPool.h"
#include "tests/app/helpers/QtWait.h"
#include "tools/support-sim/SupportSimServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zentor::test {
namespace {

// The sheet wired as the application wires it, through the support model and the support client
// over the live transport, against the support-service stand-in on this machine.
class FeedbackLiveTest : public ::testing::Test {
protected:
    FeedbackLiveTest() { curlGlobalInit(); }

    // A fresh stand-in answering as `answer` says, a model over it and a sheet filled in.
    void start(supportsim::ScheduledAnswer answer = {}) {
        sheet.reset();
        model.reset();
        service = std::make_unique<supportsim::SupportSimServer>(supportsim::SupportSimOptions{0, answer, {}});
        service->start();

        SupportModelDependencies deps;
        deps.client = std::make_shared<SupportClient>(service->baseUrl(), std::make_shared<CurlTransport>(), 10.0);
        deps.defaults = defaults;
        deps.bundle = BundleInfo{"app.vantiro.Vantiro", "Vantiro", "1.2", "34"};
        deps.names = std::make_shared<MachineNames>([] { return std::string("ann"); },
                                                    [] { return std::string("Debian GNU/Linux 12"); });
        deps.pool = &pool;
        model = std::make_unique<SupportModel>(std::move(deps));

        FeedbackSheetDependencies sheetDeps = FeedbackSheetDependencies::through(*model);
        sheetDeps.defaults = defaults;
        sheet = std::make_unique<FeedbackSheet>(std::move(sheetDeps), AppLook::calm);
        sheet->show();
        sheet->messageEditor()->setPlainText(QString::fromUtf8("Rank looks off \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"));
        sheet->emailField()->setText(" ann@example.com ");
    }

    ~FeedbackLiveTest() override {
        sheet.reset();
        model.reset();
        pool.waitForDone();
    }

    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    test::TestPool pool;
    std::unique_ptr<supportsim::SupportSimServer> service;
    std::unique_ptr<SupportModel> model;
    std::unique_ptr<FeedbackSheet> sheet;
};

TEST_F(FeedbackLiveTest, FeedbackReachesTheServiceWithItsEnvelope) {
    start();
    sheet->sendButton()->click();
    ASSERT_TRUE(waitFor([&] { return sheet->state().kind == FeedbackSheet::SendState::Kind::sent; }));
    const auto requests = service->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/feedback");
    const auto body = nlohmann::json::parse(requests[0].body);
    EXPECT_EQ(body.at("message"), "Rank looks off \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    EXPECT_EQ(body.at("email"), "ann@example.com");
    EXPECT_EQ(body.at("os"), "Debian GNU/Linux 12");
    EXPECT_EQ(body.at("installId"), model->installId());
    EXPECT_EQ(body.at("installId").get<std::string>().size(), 36u);
    EXPECT_EQ(body.at("appVersion"), "1.2");
    EXPECT_EQ(body.at("build"), "34");
}

TEST_F(FeedbackLiveTest, RateLimitAndServerErrorsComeBackAsSentences) {
    using supportsim::AnswerFault;
    const std::pair<supportsim::ScheduledAnswer, std::string> cases[] = {
        {{AnswerFault::tooMany, 0}, "Could not send: Too many messages just now. Please try again later."},
        {{AnswerFault::serverError, 500}, "Could not send: The server answered 500."},
        {{AnswerFault::malformed, 0}, "Could not send: Unexpected answer from the server."},
    };
    for (const auto& [answer, shown] : cases) {
        SCOPED_TRACE(shown);
        start(answer);
        sheet->sendButton()->click();
        ASSERT_TRUE(waitFor([&] { return sheet->state().kind == FeedbackSheet::SendState::Kind::failed; }));
        EXPECT_EQ(sheet->failureLabel()->text().toStdString(), shown);
        EXPECT_EQ(service->requests().size(), 1u);
    }
}

}  // namespace
}  // namespace zentor::test
