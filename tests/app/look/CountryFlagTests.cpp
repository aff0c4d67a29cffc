#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include "Zentor/look/CountryFlag.h"
#include "ZentorCore/drill/CountryFormat.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

// A font of this machine that has no flags, used alone: what a user sees when no colour emoji
// font is installed.
QFont fontWithoutFlags() {
    for (const QString& family : QFontDatabase::families()) {
        if (family.contains(QStringLiteral("Emoji"), Qt::CaseInsensitive)) continue;
        QFont font(family);
        font.setStyleStrategy(QFont::NoFontMerging);
        return font;
    }
    return {};
}

TEST(CountryFlag, AFontWithoutFlagsShowsTheCode) {
    const QFont font = fontWithoutFlags();
    ASSERT_FALSE(font.family().isEmpty()) << "no font other than an emoji font";
    EXPECT_FALSE(CountryFlag::drawn(QString::fromUtf8("\U0001F1E9\U0001F1EA"), font)) << font.family().toStdString();
    EXPECT_EQ(CountryFlag::text("de", font), "DE");
    EXPECT_EQ(CountryFlag::label("de", "en_US", font), "DE Germany");
    // A code without a flag has nothing in its place.
    EXPECT_EQ(CountryFlag::label("123", "en_US", font).toStdString(), CountryFormat::name("123", "en_US"));
}

// scripts/setup installs Noto Color Emoji, the font Debian's desktops show flags with.
TEST(CountryFlag, AColourEmojiFontShowsTheFlag) {
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setStyleStrategy(QFont::NoFontMerging);
    ASSERT_EQ(QFontInfo(font).family(), "Noto Color Emoji") << "fonts-noto-color-emoji is not installed";
    EXPECT_EQ(CountryFlag::text("de", font), QString::fromUtf8("\U0001F1E9\U0001F1EA"));
    EXPECT_EQ(CountryFlag::label("FR", "en_US", font), QString::fromUtf8("\U0001F1EB\U0001F1F7 France"));
}

}  // namespace
}  // namespace zentor::test
