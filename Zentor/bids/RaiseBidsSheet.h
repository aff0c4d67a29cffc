#pragma once

#include <QStringList>

// The base sheet's header brings the shared sheet types and their forward declarations.
#include "Zentor/bids/BidSheet.h"
#include "Zentor/bids/RaisePreview.h"
#include "ZentorCore/rank/RankModel.h"

class QLineEdit;
class QStackedLayout;
class QTableView;

namespace zentor {

class PreviewListView;
class RaisePreviewModel;
class RaiseSettingsForm;

// Previews and applies percentage raises for the session's raise targets under a policy the
// user edits here (step, ceiling, per-run cap, minimum popularity, skipping keywords raised
// in the last 7 days), then confirms, applies through the session's flow and shows what
// Apple holds. One column, or two panes where the look puts the settings in a pane of their
// own. It can hand its keywords to the change-bid sheet instead.
class RaiseBidsSheet : public BidSheet {
    Q_OBJECT

public:
    RaiseBidsSheet(std::vector<KeywordRankStatus> targets, AppSession* session, NameMask* mask, AppLook look,
                   QWidget* parent = nullptr, std::function<bool()> dryRun = {});
    ~RaiseBidsSheet() override;

    // Tall enough to show every preview row, up to the screen's available height less the
    // window's frame.
    QSize sizeHint() const override;
    // Sizes the sheet to show its rows within `available` less the window's `frame`: it never
    // grows past that room, and on a short screen its least height gives way to it.
    void fitWithin(const QRect& available, const QMargins& frame);

    const std::vector<KeywordRankStatus>& targets() const { return targets_; }
    const RaiseSettings& settings() const { return settings_; }
    void setStepPercent(double value);
    void setMaxBidText(const QString& text);
    void setMaxIncrease(double value);
    void setMinPopularity(std::int64_t value);
    void setSkipRecent(bool on);

    // Derived afresh from the settings and the session's history on every read.
    RaisePreview preview() const;

    // What the tests and the keyboard reach.
    QPushButton* primaryButton() const { return buttons_.primary; }
    QPushButton* exactButton() const { return exact_; }
    QLineEdit* ceilingField() const;
    QLabel* ceilingTitle() const;
    QLabel* footerLabel() const { return footer_; }
    QWidget* emptyState() const { return emptyState_; }
    QAbstractButton* minusButton() const;
    QAbstractButton* plusButton() const;
    // Whether the column list shows its "Limit" column.
    bool limitColumnShown() const { return limitColumnShown_; }
    // The preview's header titles as shown.
    QStringList previewColumns() const { return previewColumns_; }

    // The primary button: asks for confirmation.
    void confirm();
    // Sends exactly `changes` (the confirmation's update button); an empty list sends nothing.
    void apply(std::vector<BidChange> changes);
    // "Set exact bids instead…": closes this sheet and, 0.4 s later, opens the change-bid
    // sheet for the same statuses.
    void switchToExactBids();

private:
    void build() override;
    // The settings, laid out as the look says, feeding the setters.
    QWidget* buildSettings(QWidget* parent);
    QWidget* buildPreviewArea(QWidget* parent);
    QWidget* buildButtons(QWidget* parent);
    void refresh() override;
    bool takeAppleBids(const AppleBids& bids) override;
    void fillPreview(const RaisePreview& preview);

    std::vector<KeywordRankStatus> targets_;

    RaiseSettings settings_;
    // The preview's rows, kept across layouts of the sheet.
    RaisePreviewModel* rows_;

    QWidget* content_ = nullptr;
    QWidget* header_ = nullptr;
    QVBoxLayout* resultsColumn_ = nullptr;
    QWidget* editor_ = nullptr;
    RaiseSettingsForm* settingsForm_ = nullptr;
    QLabel* recentHint_ = nullptr;
    QLabel* stats_ = nullptr;
    QWidget* statsBox_ = nullptr;
    QStackedLayout* previewStack_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QTableView* table_ = nullptr;
    QWidget* listHead_ = nullptr;
    PreviewListView* lines_ = nullptr;
    QLabel* footer_ = nullptr;
    QPushButton* exact_ = nullptr;
    bool limitColumnShown_ = false;
    // The most of the screen the sheet may take; unset until it is fitted.
    QSize room_;
    QStringList previewColumns_;
};

}  // namespace zentor
