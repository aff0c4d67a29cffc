#pragma once

#include <QPointer>

#include "Zentor/campaigns/screens/DrillScreenBase.h"

#include <string>

class QLabel;
class QPushButton;

namespace zentor {

class AppIconSource;
class AppMetadataStore;
class FilterBar;
class RCErrorBanner;
class RevenueCatNote;
class RevenueCatStrip;
class TotalsHeader;

// The campaign list: the error line of a failed reload over a shown result, the note that a
// search covers only loaded campaigns, the RevenueCat banner above and its note below, the
// totals of the rows shown, the filter bar and the table or the empty state.
class CampaignListScreen : public DrillScreenBase {
    Q_OBJECT

public:
    CampaignListScreen(CampaignsModel& model, AppSession& session, QWidget* parent = nullptr);

    // Where the rows find the app's icon: its address in `metadata`, its image from `icons`.
    // Without them the rows show the placeholder.
    void setAppIcons(AppMetadataStore* metadata, AppIconSource* icons);

    // The search note's text, or none when the search is blank or every campaign is loaded.
    static std::optional<std::string> searchNote(const std::string& search, std::int64_t total, std::int64_t unloaded);

    QWidget* errorLine() const { return errorLine_; }
    QLabel* errorText() const { return errorText_; }
    QWidget* searchNoteStrip() const { return searchNote_; }
    QLabel* searchNoteLabel() const { return searchNoteLabel_; }
    QPushButton* loadRestButton() const { return loadRest_; }
    RCErrorBanner* errorBanner() const { return rcError_; }
    RevenueCatStrip* choiceBanner() const { return choice_; }
    RevenueCatStrip* setupBanner() const { return setup_; }
    RevenueCatNote* bottomNote() const { return rcBottom_; }
    TotalsHeader* totalsHeader() const { return totals_; }
    FilterBar* filterBar() const { return bar_; }

signals:
    // The user asked for the RevenueCat settings.
    void openRevenueCatSettings();
    // The user asked how to set up the Apple Ads attribution in RevenueCat.
    void guideRequested();

protected:
    void render() override;
    void lookChangedEvent() override;

private:
    // The strips' paddings and colours of the look.
    void restyle();
    void renderRevenueCat();
    // "Load the rest" reads "Loading…" and waits while the rest loads.
    void followLoadingAll();
    std::string scrubbed(const std::string& text) const;

    QWidget* errorLine_ = nullptr;
    QLabel* errorIcon_ = nullptr;
    QLabel* errorText_ = nullptr;
    QWidget* searchNote_ = nullptr;
    QLabel* searchNoteIcon_ = nullptr;
    QLabel* searchNoteLabel_ = nullptr;
    QPushButton* loadRest_ = nullptr;
    RCErrorBanner* rcError_ = nullptr;
    RevenueCatStrip* choice_ = nullptr;
    RevenueCatStrip* setup_ = nullptr;
    TotalsHeader* totals_ = nullptr;
    FilterBar* bar_ = nullptr;
    QWidget* divider_ = nullptr;
    RevenueCatNote* rcBottom_ = nullptr;
    QPointer<AppMetadataStore> metadata_;
    QPointer<AppIconSource> icons_;
};

}  // namespace zentor
