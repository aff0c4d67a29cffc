#pragma once

#include <QTimer>

#include "Zentor/campaigns/table/DrillTable.h"
#include "Zentor/look/LookWidget.h"
#include "Zentor/look/UnavailableView.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/OrderedDrillRows.h"
#include "ZentorCore/drill/TotalsChoice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace zentor {

class AppSession;
class KeywordScreenState;
class NameMask;
class CampaignsModel;

// A job of a drill screen that runs again exactly when its identity changes.
class IdentityJob {
public:
    // True (and remembers it) when `identity` differs from the last one seen.
    bool changed(const std::string& identity) {
        if (last_ == identity) return false;
        last_ = identity;
        return true;
    }

private:
    std::optional<std::string> last_;
};

// What the campaign, ad group and list screens share: they render from the model and the
// session alone, once per batch of changes (a zero-delay timer gathers the signals), never
// while a single change is still being told. The content below the bars is replaced only
// when what it shows changes kind.
class DrillScreenBase : public LookWidget {
    Q_OBJECT

public:
    DrillScreenBase(CampaignsModel& model, AppSession& session, QWidget* parent = nullptr);

    // Asks for a render after the current batch of changes.
    void scheduleRender();
    // Renders now (tests, and the first render).
    void renderNow();
    // The bold cards go compact where the table under them would show fewer rows than this.
    static constexpr int minimumRowsShown = 6;
    QWidget* content() const { return content_; }
    // How many times the header totals were summed, for tests.
    std::int64_t totalsSummed() const { return totalsSummed_; }

protected:
    virtual void render() = 0;
    // The content for `key`: what is there when it has that key, else a new one `make` gives.
    QWidget* setContent(const std::string& key, const std::function<QWidget*()>& make);
    // The totals the header shows: the entity's own unless the search or a status filter
    // other than the default narrows the rows, then the sum of the rows. Summed once per set
    // of rows, narrowing and entity: a new order of the same rows does not sum them again.
    TotalsChoice headerTotals(const OrderedDrillRows& rows, const DrillMetrics& metrics,
                              const std::optional<AttributedMetrics>& attributed);
    // The drill table in the content place for `screen`, made once; a header click sorts
    // through `sort`.
    DrillTable* tableContent(TableKind kind, const std::string& screen,
                             const std::function<void(const DrillSortOrder&)>& sort);
    // Whether the content place holds the drill table for `screen`.
    bool showsTable(const std::string& screen) const;
    // The content-unavailable view for `key`.
    void unavailableContent(const std::string& key, const UnavailableText& text, std::function<void()> action = {});
    // A horizontal rule below the bars, except in the bold look.
    QWidget* makeDivider();
    QVBoxLayout* column() const { return column_; }
    void lookChangedEvent() override { scheduleRender(); }
    void resizeEvent(QResizeEvent* event) override;

    CampaignsModel& model_;
    AppSession& session_;
    // The session's keyword-screen choices and name mask, for screens that need no more of it.
    KeywordScreenState& screenState_;
    NameMask* mask_;

private:
    // The header totals last summed and what they were summed from.
    struct SummedTotals {
        std::weak_ptr<const std::vector<DrillRow>> rows;
        OrderedDrillRows::SharedOrder picked;
        bool narrowed = false;
        DrillMetrics metrics;
        std::optional<AttributedMetrics> attributed;
        TotalsChoice choice;
    };

    // Full or compact bold cards, whichever leaves the table its rows.
    void fitTotalsToRows();
    bool narrowed() const;

    QTimer renderTimer_;
    QTimer fitTimer_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    std::string contentKey_;
    std::optional<SummedTotals> summed_;
    std::int64_t totalsSummed_ = 0;
};

}  // namespace zentor
