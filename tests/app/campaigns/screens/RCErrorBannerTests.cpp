/*
 * Drives the banner that reports a failed RevenueCat read, first as plain data through the static
 * content() and then as a live widget. Failure texts go in through setFailure, and the tests read
 * back labels, tooltips and visibility from child widgets found by object name, so those names are
 * part of what is being checked. With a NameMask attached, the same texts must follow the mask as
 * it is switched on and off.
 */
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include "Zentor/campaigns/screens/RCErrorBanner.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/Symbols.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

// The brackets make a masked text easy to tell apart, and they would turn an empty text into "[]",
// which is how the last case below shows that masking was skipped.
std::string shouting(const std::string& text) { return "[" + text + "]"; }

TEST(RCErrorBannerTest, ContentDecidesTheDetailsButtonBeforeMasking) {
    using Content = RCErrorBanner::Content;
    struct Case {
        std::optional<std::string> details;
        RCErrorBanner::Mask mask;
        Content content;
    };
    // The expected fields are the message, its tooltip, whether the button shows, and the details.
    // Absent details make the tooltip fall back to the message, while empty details leave it
    // empty. The button needs details that are neither empty nor equal to the message, so "HTTP
    // 500" gets one and a repeated "Failed" does not.
    const std::vector<Case> cases = {
        {std::nullopt, {}, {"Failed", "Failed", false, std::nullopt}},
        {std::string("Failed"), {}, {"Failed", "Failed", false, QString("Failed")}},
        {std::string(), {}, {"Failed", "", false, QString()}},
        {std::string("HTTP 500"), {}, {"Failed", "HTTP 500", true, QString("HTTP 500")}},
        {std::string("HTTP 500"), shouting, {"[Failed]", "[HTTP 500]", true, QString("[HTTP 500]")}},
        // Empty texts are not masked.
        {std::string(), shouting, {"[Failed]", "", false, QString()}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RCErrorBanner::content("Failed", c.details, c.mask), c.content) << c.details.value_or("(none)");
    }
}

TEST(RCErrorBannerTest, DetailsUnfoldAndFoldAgain) {
    RCErrorBanner banner(nullptr);
    banner.setLook(AppLook::classic);
    banner.setFailure("RevenueCat could not be read.", std::string("HTTP 500: <b>oops</b>"));
    // isVisible() is false for a child until its parent is shown, so the visibility checks below
    // mean nothing before this call.
    banner.show();
    auto* button = banner.findChild<QToolButton*>(QStringLiteral("detailsButton"));
    auto* details = banner.findChild<QLabel*>(QStringLiteral("bannerDetails"));
    auto* message = banner.findChild<QLabel*>(QStringLiteral("bannerMessage"));
    ASSERT_TRUE(button && details && message);
    EXPECT_EQ(message->text(), "RevenueCat could not be read.");
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    // A Qt tooltip has no text format to set and renders whatever looks like markup, so such
    // details are escaped and wrapped. Plain details, as in the next test, go in unchanged.
    EXPECT_EQ(message->toolTip(), "<qt>HTTP 500: &lt;b&gt;oops&lt;/b&gt;</qt>") << "outside text is never markup";
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "Details");
    EXPECT_FALSE(details->isVisible());

    button->click();
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(details->text(), "HTTP 500: <b>oops</b>");
    EXPECT_EQ(details->textFormat(), Qt::PlainText);
    EXPECT_TRUE(details->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(button->text(), "Hide details");

    button->click();
    EXPECT_FALSE(details->isVisible());
    EXPECT_EQ(button->text(), "Details");
}

TEST(RCErrorBannerTest, DetailsEqualToTheMessageShowNoButton) {
    RCErrorBanner banner(nullptr);
    banner.setFailure("Timed out", std::string("Timed out"));
    banner.show();
    EXPECT_FALSE(banner.findChild<QToolButton*>(QStringLiteral("detailsButton"))->isVisible());
    EXPECT_EQ(banner.findChild<QLabel*>(QStringLiteral("bannerMessage"))->toolTip(), "Timed out");
}

TEST(RCErrorBannerTest, SettingsButtonAsksForTheSettings) {
    RCErrorBanner banner(nullptr);
    banner.setFailure("Failed", std::nullopt);
    QSignalSpy asked(&banner, &RCErrorBanner::openSettings);
    // This search goes by type alone. The details button is a QToolButton, which is not a
    // QPushButton, so it cannot be found by mistake.
    auto* settings = banner.findChild<QPushButton*>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->text(), "Open RevenueCat settings");
    settings->click();
    EXPECT_EQ(asked.count(), 1);
}

TEST(RCErrorBannerTest, HideNamesScrubsMessageTooltipAndDetails) {
    NameMask mask(std::make_shared<InMemoryDefaults>(), LaunchOptions{true, false}, std::chrono::milliseconds(20));
    mask.project("proj1", "Acme Project");  // a name the mask knows
    mask.setEnabled(true);
    RCErrorBanner banner(&mask);
    banner.setFailure("Acme Project failed", std::string("project Acme Project: 403"));
    banner.show();
    banner.toggleDetails();
    const QString label = QString::fromStdString(mask.project("proj1", "Acme Project"));
    // Without this guard a mask that did nothing would still satisfy the comparisons below,
    // because label would simply be the real name.
    ASSERT_NE(label, "Acme Project");
    const auto* message = banner.findChild<QLabel*>(QStringLiteral("bannerMessage"));
    EXPECT_EQ(message->text(), label + " failed");
    EXPECT_EQ(message->toolTip(), "project " + label + ": 403");
    EXPECT_EQ(banner.findChild<QLabel*>(QStringLiteral("bannerDetails"))->text(), "project " + label + ": 403");

    // No second setFailure follows, so the banner has to keep the unmasked text and write its
    // labels again when the mask changes.
    mask.setEnabled(false);
    EXPECT_EQ(message->text(), "Acme Project failed");
}

TEST(RCErrorBannerTest, LooksSetPaddingAndWarningColour) {
    RCErrorBanner banner(nullptr);
    banner.setLook(AppLook::classic);
    EXPECT_EQ(banner.layout()->contentsMargins(), QMargins(14, 4, 14, 4));
    banner.setLook(AppLook::calm);
    // QMargins takes left, top, right, bottom: the look changes the sides from 14 to 20 and leaves
    // 4 above and below.
    EXPECT_EQ(banner.layout()->contentsMargins(), QMargins(20, 4, 20, 4));
    const auto* message = banner.findChild<QLabel*>(QStringLiteral("bannerMessage"));
    EXPECT_EQ(message->palette().color(QPalette::WindowText), banner.theme().warn.text);
    EXPECT_EQ(banner.findChild<QLabel*>(QStringLiteral("bannerIcon"))->property(Symbols::property).toString(),
              "exclamationmark.triangle");
}

}  // namespace
}  // namespace zentor
