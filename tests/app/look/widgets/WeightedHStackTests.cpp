#include <QWidget>

#include "Zentor/look/widgets/WeightedHStack.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zentor {
namespace {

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

}  // namespace
}  // namespace zentor
