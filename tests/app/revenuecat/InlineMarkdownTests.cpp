/*
 * Checks inlineMarkdownHtml() by loading its HTML into a QTextDocument and reading back the
 * visible text and font weight. By default only double asterisks have an effect; boldAndCode also
 * turns backticks into code spans. The last test joins escapeInlineMarkdown() with the converter,
 * so outside text placed in a sentence must reappear exactly as typed.
 */
#include <QTextBlock>
#include <QTextDocument>

#include "ZentorCore/platform/InlineMarkdown.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

// What a label shows of the rich text, and whether a word is drawn bold.
QString shownText(const std::string& html) {
    QTextDocument document;
    document.setHtml(QString::fromStdString(html));
    return document.toPlainText();
}

// Walks the document's fragments, each a run of text in one character format, and lets the first
// one containing the word decide. A word split between two formats is in no single fragment and
// gives false, as does a word that is absent.
bool isBold(const std::string& html, const QString& word) {
    QTextDocument document;
    document.setHtml(QString::fromStdString(html));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().contains(word)) return fragment.charFormat().fontWeight() >= QFont::Bold;
        }
    }
    return false;
}

TEST(InlineMarkdown, DrawsOnlyBoldAndShowsEverythingElseAsWritten) {
    struct Case {
        std::string text;
        QString shown;
    };
    // HTML parsing folds ordinary runs of spaces and line breaks into one space. The cases with a
    // double space or a newline therefore pass only if the converter writes them in a form that
    // survives.
    const std::vector<Case> cases{
        {"Set **Charts metrics** to **Read**.", "Set Charts metrics to Read."},
        // Links, HTML and block syntax from outside stay literal text.
        {"see [x](http://evil.example/) now", "see [x](http://evil.example/) now"},
        {"<b>not bold</b> & <a href=\"x\">y</a>", "<b>not bold</b> & <a href=\"x\">y</a>"},
        {"- first\n# heading", "- first\n# heading"},
        // Spaces and line breaks are kept.
        {"two  spaces\nnext line", "two  spaces\nnext line"},
        // A lone or empty pair of marks is shown as it is.
        {"a ** b", "a ** b"},
        {"****", "****"},
        // Backslash escapes stand for the mark.
        {"com.x\\*\\*y\\*\\*", "com.x**y**"},
        {"`code` stays", "`code` stays"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownText(inlineMarkdownHtml(c.text)), c.shown) << c.text;
    }
    const std::string html = inlineMarkdownHtml("Set **Charts metrics** to Read");
    EXPECT_TRUE(isBold(html, "Charts metrics"));
    EXPECT_FALSE(isBold(html, "Set"));
    EXPECT_EQ(html.find("<a"), std::string::npos);
}

TEST(InlineMarkdown, CodeSpansOnlyWhereAskedFor) {
    const std::string html =
        inlineMarkdownHtml("after `Purchases.configure(...)`, then **ship**", InlineSpans::boldAndCode);
    EXPECT_EQ(shownText(html), "after Purchases.configure(...), then ship");
    EXPECT_NE(html.find("<code>Purchases.configure(...)</code>"), std::string::npos);
    EXPECT_TRUE(isBold(html, "ship"));
}

TEST(InlineMarkdown, EscapedOutsideTextJoinsASentenceAsTyped) {
    // Each string holds a different kind of mark: bold, a backslash, backticks and a link. Code
    // spans are switched on so that an unescaped backtick would have an effect.
    for (const std::string outside : {"com.**evil**.app", "a\\b", "`x`", "[x](http://a.example)"}) {
        // The outside text sits inside the sentence's own bold marks. Unescaped, the asterisks in
        // "com.**evil**.app" would end that bold early, and the whole id would no longer be one
        // bold fragment.
        const std::string sentence = "No app with bundle id **" + escapeInlineMarkdown(outside) + "**.";
        const std::string html = inlineMarkdownHtml(sentence, InlineSpans::boldAndCode);
        EXPECT_EQ(shownText(html), QString::fromStdString("No app with bundle id " + outside + ".")) << outside;
        EXPECT_TRUE(isBold(html, QString::fromStdString(outside))) << outside;
    }
}

}  // namespace
}  // namespace zentor::test
