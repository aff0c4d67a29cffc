#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>

#include "Zentor/creation/CreateMenuButton.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/shell/UpdatedStatus.h"
#include "Zentor/support/HideNamesToolbar.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "app/helpers/SymbolContrast.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zentor::test {
namespace {

// The toolbar's symbols (Refresh, Hide Names and its badge, the "+" of New) read on the bar in
// a dark palette as in the light one: they are drawn in the bar's text colour, not in the
// icon theme's fixed grey.
TEST(ToolbarSymbolsTest, SymbolsStandOutOnTheBarInDarkAndLight) {
    const QPalette original = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
    for (const auto& [scheme, palette] : {std::pair{"dark", darkDesktopPalette()}, std::pair{"light", original}}) {
        // The desktop's palette, as the application starts with it.
        QApplication::setPalette(palette);
        NameMask mask(std::make_shared<InMemoryDefaults>(), LaunchOptions{});
        mask.setEnabled(true);  // the badge with its eye shows
        QWidget bar;
        auto* row = new QHBoxLayout(&bar);
        auto* refresh = new UpdatedStatus(RefreshAction{}, systemClock(), &bar);
        auto* hideNames = new HideNamesToolbar(&mask, &bar);
        QToolButton* create = createMenuButton(nullptr, &bar);
        row->addWidget(refresh);
        row->addWidget(hideNames);
        row->addWidget(create);
        bar.show();

        std::vector<QWidget*> symbols{refresh->refreshButton(), hideNames->button(), create};
        for (QLabel* label : hideNames->findChildren<QLabel*>()) {
            if (!label->property(Symbols::property).toString().isEmpty()) symbols.push_back(label);
        }
        ASSERT_EQ(symbols.size(), 4u) << "Refresh, Hide Names, its badge's eye and New";
        const QColor background = bar.palette().color(QPalette::Window);
        for (QWidget* symbol : symbols) {
            SCOPED_TRACE(std::string(scheme) + " " + symbol->property(Symbols::property).toString().toStdString());
            const QImage shown = shownSymbol(symbol);
            ASSERT_FALSE(shown.isNull());
            EXPECT_GE(symbolContrast(shown, background), 3.0);
        }
    }
}

}  // namespace
}  // namespace zentor::test
