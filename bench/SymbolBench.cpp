// Renders every symbol the screens name at the sizes they draw them, each for the first time
// (a fresh tint, so no cache helps), and prints the slowest render. A symbol that costs more
// than a few milliseconds freezes the window the first time a screen shows it.
//
// Aim: worst <= 5 ms.

#include <QApplication>
#include <QColor>
#include <QPixmap>
#include <QPixmapCache>

#include "Zentor/look/Symbols.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using Clock = std::chrono::steady_clock;
    const int sizes[] = {8, 9, 10, 11, 12, 14, 16, 24, 26, 28, 32, 48};
    // Finding the theme and reading its index happens once per run, before any screen shows;
    // it is timed apart from the symbols.
    const auto themeStart = Clock::now();
    (void)zentor::Symbols::icon("checkmark").pixmap(16, 16);
    std::printf("theme load (once): %.3f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - themeStart).count());
    // Each symbol and size is rendered cold five times (a new tint each time) and its median
    // kept, so that a moment the machine spends elsewhere is not taken for a slow symbol.
    constexpr int rounds = 5;
    double worst = 0;
    std::string worstName;
    int worstSize = 0;
    double total = 0;
    int renders = 0;
    int tint = 1;
    for (const std::string& symbol : zentor::Symbols::knownSymbols()) {
        for (int size : sizes) {
            std::vector<double> times;
            for (int round = 0; round < rounds; ++round) {
                const QColor color = QColor::fromRgb(static_cast<QRgb>(0xff000000u | static_cast<unsigned>(tint++)));
                // Qt keeps rendered theme icons in its pixmap cache: emptied, every round renders.
                QPixmapCache::clear();
                const auto start = Clock::now();
                const QPixmap pixmap = zentor::Symbols::tinted(symbol, color).pixmap(size, size);
                times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (pixmap.isNull()) std::printf("warning: %s renders nothing at %d\n", symbol.c_str(), size);
            }
            std::sort(times.begin(), times.end());
            const double median = times[rounds / 2];
            total += median;
            ++renders;
            if (median > worst) {
                worst = median;
                worstName = symbol;
                worstSize = size;
            }
        }
    }
    std::printf("symbols rendered: %d (%zu symbols x %zu sizes)\n", renders, zentor::Symbols::knownSymbols().size(),
                std::size(sizes));
    std::printf("mean render: %.3f ms\n", total / std::max(renders, 1));
    std::printf("worst render (median of 5): %.3f ms (%s at %d px)   aim <= 5 ms: %s\n", worst, worstName.c_str(),
                worstSize, worst <= 5.0 ? "met" : "missed");
    return 0;
}
