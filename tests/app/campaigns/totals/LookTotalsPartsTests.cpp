#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/campaigns/DashLine.h"
#include "Zentor/campaigns/LoadingValue.h"
#include "Zentor/campaigns/LookRatioBar.h"
#include "Zentor/campaigns/PlaceholderValue.h"
#include "Zentor/campaigns/ShrinkingLabel.h"
#include "Zentor/campaigns/WeightedHStack.h"
#include "Zentor/look/ViewParts.h"
#include "app/campaigns/totals/TotalsGrab.h"
#include "app/look/LookGrab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace zentor {
namespace {

using test::colorsNear;
using test::grabInLook;
using test::shownColor;

// A child whose height depends on its width: 6000 / width, so its share is visible.
class AreaBox : public QWidget {
public:
    explicit AreaBox(QWidget* parent = nullptr) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QSize sizeHint() const override { return {60, 30}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width > 0 ? 6000 / width : 0; }
};

struct WeightedHost {
    QWidget host;
    WeightedHStack* layout;
    std::vector<QWidget*> children;

    WeightedHost(std::vector<double> weights, int count) : layout(new WeightedHStack(std::move(weights), 12, &host)) {
        for (int i = 0; i < count; ++i) {
            children.push_back(new AreaBox(&host));
            layout->addWidget(children.back());
        }
    }
};

TEST(WeightedHStackLayout, ChildrenTakeTheirWeightsShareAfterTheGaps) {
    WeightedHost two({1.25, 1.0}, 2);
    two.layout->setGeometry(QRect(0, 0, 912, 70));
    EXPECT_EQ(two.children[0]->geometry(), QRect(0, 0, 500, 70));
    EXPECT_EQ(two.children[1]->geometry(), QRect(512, 0, 400, 70));
    // The tallest child at its own share: 6000 / 400.
    EXPECT_EQ(two.layout->heightForWidth(912), 15);

    // Weights that do not match the children: equal thirds.
    WeightedHost three({1.25, 1.0}, 3);
    three.layout->setGeometry(QRect(0, 0, 324, 40));
    EXPECT_EQ(three.children[0]->geometry(), QRect(0, 0, 100, 40));
    EXPECT_EQ(three.children[1]->geometry(), QRect(112, 0, 100, 40));
    EXPECT_EQ(three.children[2]->geometry(), QRect(224, 0, 100, 40));

    // Asked without a width: 200 wide, as high as the tallest ideal child.
    EXPECT_EQ(three.layout->sizeHint(), QSize(200, 30));
    WeightedHost none({}, 0);
    EXPECT_EQ(none.layout->sizeHint(), QSize(0, 0));
    EXPECT_EQ(none.layout->heightForWidth(300), 0);
}

TEST(LookRatioBarDrawing, FillsByRatioInItsToneOverTheTrackWithABreakEvenMark) {
    struct Case {
        std::optional<double> ratio;
        double filled;  // of the width
        VerdictTone LookTheme::*tone;
        const char* name;
    };
    const std::vector<Case> cases = {
        {0.5, 0.25, &LookTheme::warn, "half"},
        {1.0, 0.5, &LookTheme::good, "break-even"},
        {3.0, 1.0, &LookTheme::good, "three"},
        {std::nullopt, 0, &LookTheme::neutral, "none"},
    };
    constexpr int width = 200;
    for (const test::LookScheme& l : test::everyLookScheme()) {
        const LookTheme theme = AppLooks::theme(l.look, l.scheme);
        for (const Case& c : cases) {
            SCOPED_TRACE(l.name() + " " + c.name);
            LookRatioBar bar(c.ratio);
            EXPECT_EQ(bar.sizeHint(), QSize(40, 12));
            const QImage image = grabInLook(bar, l.look, l.scheme, QSize(width, 12));
            test::keepGrab(image, std::string("ratio-bar-") + c.name + "-" + l.name());
            const int y = 6;
            const QColor fill = shownColor((theme.*c.tone).fill, l.scheme);
            const QColor track = shownColor(theme.track, l.scheme);
            if (c.filled > 0) {
                EXPECT_TRUE(colorsNear(image.pixelColor(static_cast<int>(width * c.filled) - 4, y), fill));
            }
            if (c.filled < 1) {
                EXPECT_TRUE(colorsNear(image.pixelColor(static_cast<int>(width * c.filled) + 4, y), track));
            }
            // The bar is 6 high, the mark 12 and 1.5 wide across the middle.
            const QColor background = test::grabBackground(l.scheme);
            EXPECT_TRUE(colorsNear(image.pixelColor(40, 1), background));
            EXPECT_TRUE(colorsNear(image.pixelColor(40, 4), 40 < width * c.filled ? fill : track));
            EXPECT_FALSE(colorsNear(image.pixelColor(width / 2, 1), background, 6));
            EXPECT_TRUE(colorsNear(image.pixelColor(width / 2 + 3, 1), background));
        }
    }
}

TEST(DashLineDrawing, DashesAcrossTheMiddle) {
    EXPECT_EQ(DashLine::path(QRectF(10, 20, 80, 6)), QLineF(QPointF(10, 23), QPointF(90, 23)));
    DashLine line(Qt::red);
    EXPECT_EQ(line.sizeHint().height(), 6);
    line.resize(60, 6);
    const QImage image = line.grab().toImage();
    int inked = 0;
    for (int x = 0; x < 60; ++x)
        if (colorsNear(image.pixelColor(x, 3), Qt::red, 60)) ++inked;
    // 3 on, 3 off: about half the row.
    EXPECT_GE(inked, 24);
    EXPECT_LE(inked, 36);
    EXPECT_FALSE(colorsNear(image.pixelColor(30, 0), Qt::red, 60));
}

TEST(LoadingValueWidget, OneAccessibleElementNamedLoadingOnOneLine) {
    QWidget host;
    auto* loading = new LoadingValue(&host);
    host.show();
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(loading);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(QAccessible::Name), "Loading");
    EXPECT_EQ(node->childCount(), 0);
    EXPECT_NE(node->role(), QAccessible::ProgressBar);
    EXPECT_EQ(loading->minimumSizeHint(), loading->sizeHint());
    EXPECT_GT(loading->sizeHint().width(), LoadingValue::ringSize + LoadingValue::spacing);
}

TEST(PlaceholderValueForm, TheValueKeepsItsPlaceWhileTheIndicatorShows) {
    auto makeValue = [] {
        auto* label = plainLabel(QStringLiteral("$1,234,567.00"));
        label->setFont(pixelFont(21, QFont::DemiBold));
        return label;
    };
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* loading = new PlaceholderValue(makeValue(), true);
    auto* shown = new PlaceholderValue(makeValue(), false);
    column->addWidget(loading);
    column->addWidget(shown);
    host.show();

    EXPECT_TRUE(loading->value()->isHidden());
    EXPECT_TRUE(loading->loading()->isVisible());
    EXPECT_TRUE(shown->value()->isVisible());
    EXPECT_TRUE(shown->loading()->isHidden());
    // Same size either way, so nothing moves when the number arrives; the indicator leads.
    EXPECT_EQ(loading->sizeHint(), shown->sizeHint());
    EXPECT_EQ(loading->value()->geometry(), shown->value()->geometry());
    EXPECT_EQ(loading->loading()->x(), 0);

    for (const test::LookScheme& l : test::everyLookScheme()) {
        if (l.look != AppLook::calm) continue;
        host.setPalette(QPalette(test::grabBackground(l.scheme)));
        test::keepGrab(host.grab().toImage(), "placeholder-value-" + l.name());
    }
}

TEST(ShrinkingLabelText, ShrinksToFitDownToItsLeastScale) {
    ShrinkingLabel label(QStringLiteral("$1,234,567.00"), 0.6);
    label.setFont(pixelFont(21, QFont::DemiBold));
    const int ideal = label.sizeHint().width();
    EXPECT_DOUBLE_EQ(label.scaleAt(ideal + 40), 1.0);
    EXPECT_DOUBLE_EQ(label.scaleAt(ideal), 1.0);
    EXPECT_NEAR(label.scaleAt(ideal * 8 / 10), 0.8, 0.01);
    EXPECT_DOUBLE_EQ(label.scaleAt(ideal / 2), 0.6);
    EXPECT_EQ(label.minimumSizeHint(), QSize(static_cast<int>(std::ceil(ideal * 0.6)), label.sizeHint().height()));

    // Drawn narrower, the whole text still shows: its last ink stays inside the label.
    label.resize(ideal * 8 / 10, label.sizeHint().height());
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    label.setPalette(QPalette(Qt::white));
    label.render(&image);
    int lastInk = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y).lightness() < 128) lastInk = x;
    EXPECT_GT(lastInk, image.width() / 2);
    EXPECT_LT(lastInk, image.width() - 1);
}

}  // namespace
}  // namespace zentor
