#include "Zentor/campaigns/table/DrillTableLooks.h"

#include "Zentor/look/LookPainting.h"

namespace zentor {

QColor goodColor(AppLook look, ColorScheme scheme) { return AppLooks::theme(look, scheme).good.text; }

QColor badColor(AppLook look, ColorScheme scheme) {
    const QColor red = AppLooks::theme(look, scheme).bad.text;
    return look == AppLook::classic ? LookPainting::withOpacity(red, 0.75) : red;
}

std::optional<QColor> levelColor(std::optional<ReturnMetrics::Level> level, AppLook look, ColorScheme scheme) {
    if (!level) return std::nullopt;
    switch (*level) {
        case ReturnMetrics::Level::good: return goodColor(look, scheme);
        case ReturnMetrics::Level::partial: return AppLooks::theme(look, scheme).warn.text;
        case ReturnMetrics::Level::poor: return badColor(look, scheme);
    }
    return std::nullopt;
}

int rowHeight(AppLook look) {
    switch (look) {
        case AppLook::classic: return 28;
        case AppLook::calm: return 34;
        case AppLook::bold: return 38;
    }
    return 28;
}

}  // namespace zentor
