#include <QUrlQuery>

#include "Zentor/support/model/SupportMailLink.h"
#include "ZentorCore/support/SupportConfig.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

TEST(SupportMailLinkUrl, HasTheSubjectAndTheBodyOnlyWhenThereIsOne) {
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
