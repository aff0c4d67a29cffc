#include "Zentor/campaigns/screens/EmptyRows.h"

#include <QVBoxLayout>

#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/session/KeywordScreenState.h"
#include "ZentorCore/platform/CountedNoun.h"

namespace zentor {

UnavailableText EmptyRows::text(TableKind kind, std::int64_t total) {
    const std::string noun = kind.pluralNoun();
    if (total > 0) {
        return {"No " + noun + " match", "line.3.horizontal.decrease.circle",
                formatInt(total) + " " + kind.noun(total) + " " + std::string(nounFor(total, "is", "are")) +
                    " hidden by the filters or the search.",
                "Reset filters"};
    }
    const bool list = kind.screenKind() == DrillScreenKind::campaigns;
    return {"No " + noun, "tray",
            list ? "This app has no campaigns in this ad account." : "Nothing here in this period.", ""};
}

void EmptyRows::resetFilters(CampaignsFilters& filters, KeywordScreenState& state) {
    filters.setFilters(DrillFilters(StatusFilter::all, {}));
    state.setCampaignSearch("");
}

EmptyRows::EmptyRows(CampaignsFilters& filters, KeywordScreenState& state, TableKind kind, std::int64_t total,
                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("emptyRows"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    view_ = new UnavailableView(
        text(kind, total), [&filters, &state] { resetFilters(filters, state); }, this);
    column->addWidget(view_);
}

}  // namespace zentor
