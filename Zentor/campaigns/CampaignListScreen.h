#pragma once

#include <string>

#include "Zentor/campaigns/DrillScreenBase.h"

class QLabel;
class QPushButton;

namespace zentor {

class FilterBar;
class RCErrorBanner;
class TotalsHeader;

// The campaign list: the error line of a failed reload over a shown result, the note that a
// search covers only loaded campaigns, the RevenueCat banner above and its note below, the
// totals of the rows shown, the filter bar and the table or the empty state.
class CampaignListScreen : public DrillScreenBase {
    Q_OBJECT

public:
    CampaignListScreen(CampaignsModel& model, AppSession& session, QWidget* parent = nullptr);

    // The search note's text, or none when the search is blank or every campaign is loaded.
    static std::optional<std::string> searchNote(const std::string& search, std::int64_t total,
                                                 std::int64_t unloaded);

    QLabel* errorLine() const { return errorLine_; }
    QWidget* searchNoteStrip() const { return searchNote_; }
    QLabel* searchNoteLabel() const { return searchNoteLabel_; }
    QPushButton* loadRestButton() const { return loadRest_; }
    RCErrorBanner* errorBanner() const { return rcError_; }
    QLabel* topBanner() const { return rcTop_; }
    QLabel* bottomNote() const { return rcBottom_; }
    TotalsHeader* totalsHeader() const { return totals_; }
    FilterBar* filterBar() const { return bar_; }

signals:
    // The user asked for the RevenueCat settings.
    void openRevenueCatSettings();

protected:
    void render() override;

private:
    void renderRevenueCat();
    std::string scrubbed(const std::string& text) const;

    QLabel* errorLine_ = nullptr;
    QWidget* searchNote_ = nullptr;
    QLabel* searchNoteLabel_ = nullptr;
    QPushButton* loadRest_ = nullptr;
    RCErrorBanner* rcError_ = nullptr;
    QLabel* rcTop_ = nullptr;
    TotalsHeader* totals_ = nullptr;
    FilterBar* bar_ = nullptr;
    QWidget* divider_ = nullptr;
    QLabel* rcBottom_ = nullptr;
};

}  // namespace zentor
