#include "Zentor/models/AppModel.h"
#include "Zentor/models/SessionRegistry.h"
#include "Zentor/shell/DemoReport.h"
#include "app/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

TEST(DemoReportSwitch, OnlyExactlyOne) {
    const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
        {"1", true}, {"0", false}, {"", false}, {"true", false}, {" 1", false}, {std::nullopt, false}};
    for (const auto& [value, expected] : cases) {
        const EnvironmentLookup environment = [value = value](const std::string& name) -> std::optional<std::string> {
            return name == DemoReport::variable ? value : std::nullopt;
        };
        EXPECT_EQ(DemoReport::requested(environment), expected) << value.value_or("(unset)");
    }
}

class DemoReportTest : public ShellTest {
protected:
    DemoReport& makeReport() {
        report = std::make_unique<DemoReport>(model.get(), [this](const std::string& line) { lines.push_back(line); });
        return *report;
    }

    std::vector<std::string> lines;
    std::unique_ptr<DemoReport> report;
};

TEST_F(DemoReportTest, ShowsTheFirstAppOnceTheAccountsAreIn) {
    storeCredentialsWithAccounts();
    makeModel();
    makeReport();
    startAndWait();
    ASSERT_TRUE(waitFor([&] { return model->sessions()->selection().has_value(); }));
    const AccountItem* first = account(11);
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->state.entries().empty());
    EXPECT_EQ(*model->sessions()->selection(), (AppKey{11, first->state.entries().front().adamId}));
    // Accounts that could not be read count, their apps do not.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "demo: accounts loaded: 3 accounts, 2 apps");
}

TEST_F(DemoReportTest, LeavesAnAppTheUserChoseAndSaysNothingTwice) {
    storeCredentialsWithAccounts();
    makeModel();
    makeReport();
    startAndWait();
    ASSERT_TRUE(waitFor([&] { return model->sessions()->selection().has_value(); }));
    const AppKey chosen{11, account(11)->state.entries().back().adamId};
    model->sessions()->setSelection(chosen);
    loadAndWait();
    EXPECT_EQ(*model->sessions()->selection(), chosen);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), lines.front()), 1);
}

}  // namespace
}  // namespace zentor::test
