#pragma once

#include "ZentorCore/drill/ColumnAvailability.h"
#include "ZentorCore/drill/DrillColumn.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentor {

class UserDefaults;

// Which columns a drill table shows at a width, in which order and how wide.
struct ColumnLayoutResult {
    std::vector<DrillColumn> shown;            // display order
    std::vector<DrillColumn> droppedForWidth;  // in the order they were dropped
    std::map<DrillColumn, double> widths;
    double nameWidth = 320;

    double width(DrillColumn column) const;  // laid-out width, else the default

    friend bool operator==(const ColumnLayoutResult&, const ColumnLayoutResult&) = default;
};

// The columns of the drill tables: layout, the texts they are remembered under in the user
// defaults, and the readers of the table's own customisation. Pure, except the migrations.
namespace ColumnLayout {

inline constexpr double nameMinWidth = 220;
inline constexpr double nameIdealWidth = 320;
inline constexpr double nameMaxWidth = 420;
inline constexpr double autoAddNameWidth = 300;
inline constexpr double columnSpacing = 12;
inline constexpr double chrome = 56;
inline constexpr double openButtonWidth = 30;
inline constexpr const char* orderVersion = "v1";
inline constexpr const char* prefsVersion = "v2";
inline constexpr const char* legacyKey = "campaignsHiddenColumns";
inline constexpr const char* impressionsMigrationKey = "campaignsImpressionsDefault.v1";
inline constexpr const char* bidMigrationKey = "columnsBidDefault.v1";

std::vector<DrillColumn> columns(DrillScreenKind kind, bool showAdGroup);
std::set<DrillColumn> defaults(DrillScreenKind kind, bool showAdGroup);
std::vector<DrillColumn> autoColumns(DrillScreenKind kind);
double minWidth(DrillColumn column);
double maxWidth(DrillColumn column);
double clampWidth(double width, DrillColumn column);

ColumnLayoutResult resolve(DrillScreenKind kind, bool showAdGroup, const std::optional<std::set<DrillColumn>>& chosen,
                           const std::set<DrillColumn>& hidden, const std::optional<std::vector<DrillColumn>>& order,
                           const ColumnAvailability& availability, double width, bool hasOpenButton,
                           const std::map<DrillColumn, double>& savedWidths);

// The columns in a saved order; columns the order lacks come last in their own order.
std::vector<DrillColumn> applyOrder(const std::vector<DrillColumn>& columns,
                                    const std::optional<std::vector<DrillColumn>>& order);

// Preference keys ("…" + the screen kind) and their texts.
std::string prefsKey(DrillScreenKind kind);
std::string hiddenKey(DrillScreenKind kind);
std::string orderKey(DrillScreenKind kind);
std::string widthsKey(DrillScreenKind kind);
std::optional<std::set<DrillColumn>> parse(std::string_view text);
std::string encode(const std::set<DrillColumn>& columns);
std::set<DrillColumn> parseHidden(std::string_view text);
std::string encodeHidden(const std::set<DrillColumn>& columns);
std::optional<std::vector<DrillColumn>> parseOrder(std::string_view text, DrillScreenKind kind);
std::string encodeOrder(const std::vector<DrillColumn>& order);
std::map<DrillColumn, double> parseWidths(std::string_view text);
std::string encodeWidths(const std::map<DrillColumn, double>& widths);

// Every column that applies to the kind (the ad group column included) once, at its first
// place, then the missing ones in catalogue order.
std::vector<DrillColumn> sanitizeOrder(const std::vector<DrillColumn>& order, DrillScreenKind kind);
// The saved full order after the user dragged the visible columns into a new order.
std::vector<DrillColumn> mergeOrder(const std::vector<DrillColumn>& saved, const std::vector<DrillColumn>& visible);
// The shown order after a header drag: the dragged ids that name shown columns, then the rest.
std::vector<DrillColumn> reorderShown(const std::vector<DrillColumn>& current,
                                      const std::vector<std::string>& draggedIDs);

// The table's own customisation (a JSON document) read into widths by id and the ids in order.
std::map<std::string, double> columnWidths(std::string_view customizationJSON);
std::vector<std::string> columnOrderIDs(std::string_view customizationJSON);

// The column the user resized (by 8 points or more), with its new width.
std::optional<std::pair<DrillColumn, double>> dragged(const std::map<std::string, double>& current,
                                                      const std::map<DrillColumn, double>& laidOut,
                                                      const std::vector<DrillColumn>& order);

// One-time migrations of the stored choices.
void migrateImpressions(UserDefaults& defaults);
void migrateBid(UserDefaults& defaults);
void migrate(UserDefaults& defaults);

}  // namespace ColumnLayout

}  // namespace zentor
