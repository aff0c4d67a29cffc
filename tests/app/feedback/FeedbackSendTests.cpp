#include <gtest/gtest.h>

#include <QUrlQuery>
#include <nlohmann/json.hpp>

#include "Zentor/support/FeedbackSend.h"
#include "Zentor/support/SupportMailLink.h"
#include "ZentorCore/support/SupportConfig.h"

namespace zentor::test {
namespace {

TEST(FeedbackSendingTest, OutcomeCountsSentAndDuplicateAsTaken) {
    EXPECT_EQ(FeedbackSending::outcome(SupportSendResult::sent("abc")), std::nullopt);
    EXPECT_EQ(FeedbackSending::outcome(SupportSendResult::duplicate()), std::nullopt);
    EXPECT_EQ(FeedbackSending::outcome(SupportSendResult::rateLimited()),
              std::optional<std::string>("Too many messages just now. Please try again later."));
    EXPECT_EQ(FeedbackSending::outcome(SupportSendResult::failed("Could not reach the server.")),
              std::optional<std::string>("Could not reach the server."));
}

TEST(FeedbackSendingTest, SystemNameComesFromOsRelease) {
    const std::pair<const char*, const char*> cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Fedora Linux 40'\n", "Fedora Linux 40"},
        {"NAME=Alpine\n", "Alpine"},
        {"PRETTY_NAME=\"\"\nNAME=Arch\n", "Arch"},
        {"", "Linux"},
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(FeedbackSending::systemName(text), name) << text;
}

TEST(FeedbackSendingTest, InstallIdIsMadeOnceAndAnEmptyOneIsReplaced) {
    InMemoryDefaults defaults;
    const std::string first = FeedbackSending::installId(defaults);
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first, QString::fromStdString(first).toUpper().toStdString());
    EXPECT_EQ(FeedbackSending::installId(defaults), first);
    defaults.set(FeedbackSending::installIdKey, "");
    const std::string replaced = FeedbackSending::installId(defaults);
    EXPECT_EQ(replaced.size(), 36u);
    EXPECT_NE(replaced, first);
}

TEST(FeedbackSendingTest, MailLinkHasTheSubjectAndTheBodyOnlyWhenThereIsOne) {
    const BundleInfo bundle{"app.vantiro.Vantiro", "Vantiro", "1.2", "34"};
    EXPECT_EQ(SupportMailLink::subject(bundle), "Vantiro 1.2 (34)");

    const auto empty = SupportMailLink::url("", bundle);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->scheme(), "mailto");
    EXPECT_EQ(empty->path().toStdString(), SupportConfig::email());
    const QUrlQuery emptyQuery(*empty);
    EXPECT_EQ(emptyQuery.queryItemValue("subject", QUrl::FullyDecoded), "Vantiro 1.2 (34)");
    EXPECT_FALSE(emptyQuery.hasQueryItem("body"));

    const auto withBody = SupportMailLink::url("Hi & bye\n\nReply to: ann@example.com", bundle);
    ASSERT_TRUE(withBody);
    EXPECT_EQ(QUrlQuery(*withBody).queryItemValue("body", QUrl::FullyDecoded), "Hi & bye\n\nReply to: ann@example.com");
}

}  // namespace
}  // namespace zentor::test
