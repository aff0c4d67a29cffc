#include <QWidget>

#include "Zentor/look/widgets/FlowLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentor {
namespace {

// A host with fixed-size children of the given sizes in a flow layout (spacing 10, lines 4).
struct FlowHost {
    QWidget host;
    FlowLayout* layout = new FlowLayout(10, 4, &host);
    std::vector<QWidget*> children;

    explicit FlowHost(const std::vector<QSize>& sizes) {
        for (const QSize& size : sizes) {
            auto* child = new QWidget(&host);
            child->setFixedSize(size);
            layout->addWidget(child);
            children.push_back(child);
        }
    }
};

TEST(FlowLayoutWidget, PlacesChildrenAtTheirSizesAndWrapsTopAligned) {
    FlowHost flow({{60, 20}, {30, 12}, {20, 16}});
    EXPECT_EQ(flow.layout->sizeHint(), QSize(130, 20));
    EXPECT_EQ(flow.layout->heightForWidth(100), 40);
    EXPECT_EQ(flow.layout->heightForWidth(130), 20);

    flow.host.resize(100, 40);
    flow.layout->activate();
    flow.layout->setGeometry(QRect(0, 0, 100, 40));
    EXPECT_EQ(flow.children[0]->geometry(), QRect(0, 0, 60, 20));
    EXPECT_EQ(flow.children[1]->geometry(), QRect(70, 0, 30, 12));  // top of the line, not centred
    EXPECT_EQ(flow.children[2]->geometry(), QRect(0, 24, 20, 16));
}

TEST(FlowLayoutWidget, HiddenChildrenTakeNoPlaceAndMarginsAreKept) {
    FlowHost flow({{60, 20}, {30, 12}, {20, 16}});
    flow.layout->setContentsMargins(5, 6, 5, 6);
    flow.children[1]->hide();
    EXPECT_EQ(flow.layout->sizeHint(), QSize(5 + 90 + 5, 6 + 20 + 6));
    flow.layout->setGeometry(QRect(0, 0, 100, 40));
    EXPECT_EQ(flow.children[2]->geometry(), QRect(5 + 70, 6, 20, 16));
    // Each child alone on a line at the least: the widest and tallest.
    EXPECT_EQ(flow.layout->minimumSize(), QSize(5 + 60 + 5, 6 + 20 + 6));
}

TEST(FlowLayoutWidget, AWindowFollowsTheHeightItsWidthNeeds) {
    FlowHost flow({{60, 20}, {30, 12}, {20, 16}});
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    flow.host.setSizePolicy(policy);
    EXPECT_EQ(flow.host.heightForWidth(100), 40);
    EXPECT_EQ(flow.host.heightForWidth(200), 20);
}

// A child that would rather be 120 wide but can make do with 40, as a chip that shortens its name.
class Squeezable : public QWidget {
public:
    explicit Squeezable(QWidget* parent) : QWidget(parent) {}
    QSize sizeHint() const override { return {120, 20}; }
    QSize minimumSizeHint() const override { return {40, 20}; }
};

TEST(FlowLayoutWidget, AnItemWiderThanTheLineSticksOutOrIsSqueezedToIt) {
    struct Case {
        bool squeezes;
        QRect wide;  // at a width of 100
        QRect next;  // a 30 × 12 child after it
        QSize minimum;
        int heightAt50;  // the lines break alike either way
    };
    const std::vector<Case> cases = {
        {false, {0, 0, 120, 20}, {0, 24, 30, 12}, {120, 20}, 36},
        {true, {0, 0, 100, 20}, {0, 24, 30, 12}, {40, 20}, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.squeezes);
        QWidget host;
        auto* layout = new FlowLayout(10, 4, &host);
        layout->setSqueezesWideItems(c.squeezes);
        auto* wide = new Squeezable(&host);
        auto* next = new QWidget(&host);
        next->setFixedSize(30, 12);
        layout->addWidget(wide);
        layout->addWidget(next);

        // Unbounded, both keep their ideal sizes on one line.
        EXPECT_EQ(layout->sizeHint(), QSize(160, 20));
        EXPECT_EQ(layout->minimumSize(), c.minimum);
        EXPECT_EQ(layout->heightForWidth(50), c.heightAt50);
        layout->setGeometry(QRect(0, 0, 100, 36));
        EXPECT_EQ(wide->geometry(), c.wide);
        EXPECT_EQ(next->geometry(), c.next);
    }
}

}  // namespace
}  // namespace zentor
