#include "Zentor/campaigns/table/LookTableStyle.h"

#include <QTableView>
#include <QVariant>

namespace zentor {

namespace {

// What the table was made with, kept on the table the first time a look styles it so a later
// classic look can give it back.
constexpr const char* ownAlternatingKey = "lookTableStyle.ownAlternating";
constexpr const char* ownFillKey = "lookTableStyle.ownFill";

struct OwnStyle {
    bool alternating;
    bool fill;
};

OwnStyle ownStyle(QTableView& table) {
    if (!table.property(ownAlternatingKey).isValid()) {
        table.setProperty(ownAlternatingKey, table.alternatingRowColors());
        table.setProperty(ownFillKey, table.viewport()->autoFillBackground());
    }
    return {table.property(ownAlternatingKey).toBool(), table.property(ownFillKey).toBool()};
}

}  // namespace

void applyLookTableStyle(QTableView& table, AppLook look) {
    const OwnStyle own = ownStyle(table);
    switch (look) {
        case AppLook::classic:
            table.setAlternatingRowColors(own.alternating);
            table.viewport()->setAutoFillBackground(own.fill);
            break;
        case AppLook::calm:
            table.setAlternatingRowColors(false);
            table.viewport()->setAutoFillBackground(own.fill);
            break;
        case AppLook::bold:
            table.setAlternatingRowColors(false);
            table.viewport()->setAutoFillBackground(false);
            break;
    }
}

}  // namespace zentor
