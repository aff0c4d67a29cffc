#pragma once

#include "Zentor/shell/MainWindow.h"
#include "app/shell/ShellFixture.h"

#include <memory>

namespace zentor::test {

// A root model over fakes and the main windows made on it, as the application makes them
// (no update controller); every window reads and writes the model's settings.
class MainWindowTest : public ShellTest {
protected:
    MainWindowTest() { makeModel(); }

    std::unique_ptr<MainWindow> makeWindow() {
        return std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr, support.get());
    }
};

}  // namespace zentor::test
