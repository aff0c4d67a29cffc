/*
 * Checks how text is broken into lines for a font and a width: between words, inside a word that
 * is too wide, at line breaks in the text, and with an ellipsis once a line limit is passed.
 * Limits are mostly measured from sample strings with QFontMetrics, so they follow the font in
 * use. The last test ties the wrapping to a label that reports its own size for the same text.
 */
#include <QFontMetrics>

#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/LineLimitedLabel.h"
#include "Zentor/look/widgets/WrappedText.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

const QString sentence =
    QStringLiteral("The campaigns of this ad account could not be read because the server stopped answering");

TEST(WrappedTextTest, BreaksAtWordsWithinTheWidthAndKeepsEveryWord) {
    const QFont font = pixelFont(12);
    const QFontMetrics metrics(font);
    // Just wide enough for the first five of the sentence's fifteen words.
    const int width = metrics.horizontalAdvance(QStringLiteral("The campaigns of this ad"));

    const WrappedText all = wrapText(sentence, font, width);
    EXPECT_FALSE(all.elided);
    EXPECT_GE(all.lines.size(), 3);
    for (const QString& line : all.lines) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_LE(metrics.horizontalAdvance(line), width);
    }
    // Joining with one space gives the sentence back only if the space at each break is left out
    // of the lines.
    EXPECT_EQ(all.lines.join(QLatin1Char(' ')), sentence) << "lines break between words, none is lost";

    const WrappedText oneLine = wrapText(QStringLiteral("No API access"), font, width);
    EXPECT_EQ(oneLine.lines, QStringList{QStringLiteral("No API access")});
    EXPECT_FALSE(oneLine.elided);

    // Both words would fit side by side in 500, so the split comes from the line break alone.
    const WrappedText twoParagraphs = wrapText(QStringLiteral("first\nsecond"), font, 500);
    EXPECT_EQ(twoParagraphs.lines, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

TEST(WrappedTextTest, AWordWiderThanTheLineBreaksInsideIt) {
    const QFont font = pixelFont(12);
    const QFontMetrics metrics(font);
    const QString word(60, QLatin1Char('x'));
    // Room for 20 of the 60 letters, hence at least three lines.
    const int width = metrics.horizontalAdvance(QString(20, QLatin1Char('x')));
    const WrappedText wrapped = wrapText(word, font, width);
    EXPECT_GE(wrapped.lines.size(), 3);
    // Joined with nothing between: a break inside a word adds no hyphen and loses no letter.
    EXPECT_EQ(wrapped.lines.join(QString()), word);
    for (const QString& line : wrapped.lines) EXPECT_LE(metrics.horizontalAdvance(line), width);
}

TEST(WrappedTextTest, MoreLinesThanAllowedEndInAnEllipsis) {
    const QFont font = pixelFont(12);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("The campaigns of this ad"));
    const WrappedText all = wrapText(sentence, font, width);
    // With two lines or fewer, the limit of 2 below would cut nothing.
    ASSERT_GT(all.lines.size(), 2);

    const WrappedText two = wrapText(sentence, font, width, 2);
    EXPECT_TRUE(two.elided);
    ASSERT_EQ(two.lines.size(), 2);
    EXPECT_EQ(two.lines[0], all.lines[0]);
    EXPECT_TRUE(two.lines[1].endsWith(QChar(0x2026)));
    EXPECT_LE(metrics.horizontalAdvance(two.lines[1]), width);

    const WrappedText exact = wrapText(sentence, font, width, static_cast<int>(all.lines.size()));
    EXPECT_FALSE(exact.elided) << "as many lines as the text needs is enough";
    EXPECT_EQ(exact.lines, all.lines);

    const QString file = QStringLiteral("AuthKey_a-rather-long-name-of-a-private-key-file.pem (EC P-256 key loaded)");
    // Eliding in the middle keeps both the start of the file name and the closing remark, which
    // cutting at the end would lose.
    const WrappedText middle = wrapText(file, font, width, 1, Qt::ElideMiddle);
    EXPECT_TRUE(middle.elided);
    ASSERT_EQ(middle.lines.size(), 1);
    EXPECT_TRUE(middle.lines[0].startsWith(QStringLiteral("Auth")));
    EXPECT_TRUE(middle.lines[0].endsWith(QStringLiteral("loaded)")));
    EXPECT_TRUE(middle.lines[0].contains(QChar(0x2026)));
}

TEST(WrappedTextTest, ALabelAtItsOwnSizeHintKeepsItsTextOnOneLine) {
    // Letter spacing gives widths with fractions; a size hint rounded down wrapped the last word.
    QFont font = pixelFont(10.5, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    for (const QString& text :
         {QStringLiteral("51 KEYWORDS WITH ENOUGH DATA"), QStringLiteral("1 KEYWORD WITH ENOUGH DATA"),
          QStringLiteral("0 KEYWORDS WITH ENOUGH DATA")}) {
        SCOPED_TRACE(text.toStdString());
        // Three lines are allowed so that an unwanted second line would show in the height.
        LineLimitedLabel label(3);
        label.setFont(font);
        label.setText(text);
        const int width = label.sizeHint().width();
        EXPECT_EQ(wrapText(text, font, width).lines.size(), 1);
        // At twice its hint the text has room to spare on one line, so equal heights mean that the
        // hint itself needs no second line.
        EXPECT_EQ(label.heightForWidth(width), label.heightForWidth(width * 2));
    }
}

}  // namespace
}  // namespace zentor::test
