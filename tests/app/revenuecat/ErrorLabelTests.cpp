/*
 * Checks what ErrorLabel puts on screen for a message and its optional details. The message is
 * rich text in which only bold marks take effect, while the details are plain text folded behind a
 * button that exists only when they add something. Both pass through the name mask. Message checks
 * compare the text a reader would see, and look into the raw markup where the presence of a tag
 * matters.
 */
#include <QLabel>
#include <QTextDocument>
#include <QToolButton>

#include "Zentor/revenuecat/ErrorLabel.h"
#include "Zentor/revenuecat/model/RevenueCatErrorText.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "app/revenuecat/RevenueCatFixtures.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

// The label's text() is markup, with escaped characters and tags. Loading it into a document and
// reading it back as plain text gives the visible wording, so the tests need not depend on how the
// markup is written.
QString shown(const QLabel* label) {
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

TEST(ErrorLabel, DetailsOnlyWhenTheySayMore) {
    auto mask = makeMask();
    struct Case {
        std::optional<std::string> details;
        bool shows;
    };
    // Details that are absent, empty or the same as the message bring nothing new and get no
    // button; only differing text does.
    const std::vector<Case> cases{{std::nullopt, false},
                                  {std::string(), false},
                                  {std::string("Failed."), false},
                                  {std::string("HTTP 500"), true}};
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorLabel::showsDetails("Failed.", c.details), c.shows) << c.details.value_or("<none>");
        ErrorLabel label("Failed.", c.details, mask.get());
        EXPECT_EQ(label.detailsButton() != nullptr, c.shows);
    }

    ErrorLabel label("Failed.", std::string("HTTP 500: <b>boom</b>"), mask.get());
    // The button pointer is null when there is nothing to unfold, so stop here before using it.
    ASSERT_NE(label.detailsButton(), nullptr);
    EXPECT_EQ(label.detailsButton()->text(), "Details");
    // Qt reports a child as visible only while its parents are shown. Without show(), the check
    // after the click would fail even with the details unfolded.
    label.show();
    // Folded away at first; the details are plain, selectable text.
    EXPECT_FALSE(label.detailsLabel()->isVisible());
    label.detailsButton()->click();
    EXPECT_TRUE(label.detailsLabel()->isVisible());
    EXPECT_EQ(label.detailsLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(label.detailsLabel()->text(), "HTTP 500: <b>boom</b>");
    EXPECT_TRUE(label.detailsLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST(ErrorLabel, MessageShowsItsBoldAndLeavesOutsideMarkupLiteral) {
    auto mask = makeMask();
    ErrorLabel bold("Set **Charts metrics** to **Read**.", std::nullopt, mask.get());
    EXPECT_EQ(shown(bold.messageLabel()), "Set Charts metrics to Read.");
    // The visible text alone would be the same if the marks were merely dropped, so the markup is
    // searched for the bold tag too.
    EXPECT_NE(bold.messageLabel()->text().indexOf("<b>Charts metrics</b>"), -1);

    ErrorLabel list("- not a list\nline two", std::nullopt, mask.get());
    EXPECT_EQ(shown(list.messageLabel()), "- not a list\nline two");

    ErrorLabel link("No app with bundle id [x](http://evil.example/) <a href='http://evil.example'>y</a>.",
                    std::nullopt, mask.get());
    EXPECT_EQ(shown(link.messageLabel()),
              "No app with bundle id [x](http://evil.example/) <a href='http://evil.example'>y</a>.");
    // Escaped text holds "&lt;a " in the markup, so finding "<a " would mean that a real link had
    // been made.
    EXPECT_EQ(link.messageLabel()->text().indexOf("<a "), -1);
}

TEST(ErrorLabel, NamesAreScrubbedWhileHidden) {
    auto mask = makeMask();
    // Gives the mask the project's name under its id. The returned string is what the hidden label
    // must show in place of the name, both in the message and in the details.
    const std::string project = mask->project("p1", "Secret Project");
    const std::string message = "Secret Project refused the key.";
    const std::string details = "Secret Project: HTTP 403";
    {
        ErrorLabel open(message, details, mask.get());
        EXPECT_EQ(shown(open.messageLabel()), QString::fromStdString(message));
        EXPECT_EQ(open.detailsLabel()->text(), QString::fromStdString(details));
    }
    mask->setEnabled(true);
    // A new label is built after hiding is switched on; the test does not expect an existing label
    // to rewrite itself.
    ErrorLabel hidden(message, details, mask.get());
    EXPECT_EQ(shown(hidden.messageLabel()), QString::fromStdString(project + " refused the key."));
    EXPECT_EQ(hidden.detailsLabel()->text(), QString::fromStdString(project + ": HTTP 403"));
}

TEST(ErrorLabel, OutsideTextInTheModelsSentencesShowsAsTyped) {
    auto mask = makeMask();
    // The bundle id carries bold and link marks of its own. It goes through the error and the
    // sentence built from it, and must come out with every asterisk and bracket still visible.
    const std::string bundle = "com.**evil**.[x](http://evil.example)";
    const std::string message = revenueCatErrorMessage(std::make_exception_ptr(RevenueCatError::appNotFound(bundle)));
    ErrorLabel label(message, std::nullopt, mask.get());
    EXPECT_EQ(shown(label.messageLabel()),
              QString::fromStdString("No RevenueCat project has an App Store app with bundle id " + bundle + "."));
    EXPECT_EQ(label.messageLabel()->text().indexOf("<b>"), -1);
}

}  // namespace
}  // namespace zentor::test
