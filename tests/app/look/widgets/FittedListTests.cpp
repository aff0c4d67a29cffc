/*
 * Checks that a list too wide for its room is cut at whole items and closed with "…", and that its
 * first item stays whatever the width. The room is measured with the same metrics the function
 * receives, so the cases do not depend on which font is installed.
 */
#include <QFontMetrics>

#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/FittedList.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

TEST(FittedListTest, ShortensByWholeItems) {
    const QFontMetrics metrics(pixelFont(12));
    // The last item is wider than "…", so that two items and "…" fit where all three do not.
    const QStringList codes{QStringLiteral("ES"), QStringLiteral("IT"), QStringLiteral("WWWW")};
    const QString separator = QStringLiteral(", ");
    const auto width = [&](const char* text) { return metrics.horizontalAdvance(QString::fromUtf8(text)); };
    struct Case {
        const char* name;
        QStringList items;
        int width;
        QString shown;
    };
    // One pixel decides: a width one below that of "ES, IT, …" drops IT as well.
    const std::vector<Case> cases{
        {"all fit", codes, width("ES, IT, WWWW"), QStringLiteral("ES, IT, WWWW")},
        {"room for two codes", codes, width("ES, IT, \u2026"), QStringLiteral("ES, IT, \u2026")},
        {"room for one code", codes, width("ES, IT, \u2026") - 1, QStringLiteral("ES, \u2026")},
        {"no room at all keeps the first", codes, 1, QStringLiteral("ES, \u2026")},
        {"a single code is never shortened", {QStringLiteral("JP")}, 1, QStringLiteral("JP")},
        {"one code too many", codes, width("ES, IT, WWWW") - 1, QStringLiteral("ES, IT, \u2026")},
        {"nothing", {}, 50, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = fittedList(c.items, separator, metrics, c.width);
        EXPECT_EQ(shown, c.shown);
        // The result must fit only when something was cut. At width 1 the kept first item is wider
        // than the room, so those cases are left out.
        if (shown != c.items.join(separator) && c.width > 1) {
            EXPECT_LE(metrics.horizontalAdvance(shown), c.width);
        }
    }
}

}  // namespace
}  // namespace zentor::test
