#pragma once

// The base sheet's header brings the shared sheet types and their forward declarations.
#include "Zentor/bids/BidRowDisplay.h"
#include "Zentor/bids/BidSheet.h"
#include "Zentor/session/ChangeBidRequest.h"
#include "ZentorCore/bids/BidEditPlan.h"

class QLineEdit;
class QTableView;

namespace zentor {

class ChangePreviewModel;
class PreviewListView;

// Sets the bids of the requested keywords to one value, or changes them by a signed percent
// or amount: every keyword's new bid and warnings first, then a confirmation, then the apply
// (through the session's flow, so closing the sheet stops nothing) and the results. In test
// mode nothing is sent. Classic look: plain controls and a table; calm and bold: cards.
class ChangeBidSheet : public BidSheet {
    Q_OBJECT

public:
    ChangeBidSheet(ChangeBidRequest request, AppSession* session, NameMask* mask, AppLook look,
                   QWidget* parent = nullptr, std::function<bool()> dryRun = {});
    ~ChangeBidSheet() override;

    const ChangeBidRequest& request() const { return request_; }
    BidEditMode mode() const { return mode_; }
    void setMode(BidEditMode mode);
    const QString& valueText() const { return valueText_; }
    void setValueText(const QString& text);

    // Derived afresh from the state on every read.
    BidEditPlan plan() const;
    std::string currency() const;
    // The recent-raise note of a keyword ("↑ raised 3 days ago …"), if it was raised lately.
    std::optional<std::string> recentNote(std::int64_t keywordId) const;

    // What the tests and the keyboard reach.
    QWidget* header() const { return header_; }
    QLineEdit* valueField() const { return valueField_; }
    QLabel* unitLabel() const { return unit_; }
    QAbstractButton* modeButton(BidEditMode mode) const;
    QPushButton* applyButton() const { return buttons_.primary; }
    QLabel* summaryLabel() const { return summary_; }
    QWidget* preview() const { return preview_; }
    // The preview rows as shown: keyword, match, current, new, change, note.
    std::vector<std::vector<QString>> previewTexts() const;

    // The apply button: asks for confirmation.
    void confirm();
    // Sends the plan's changes (the confirmation's update button).
    void apply(const BidEditPlan& plan);

private:
    void build() override;
    void buildEditor(QVBoxLayout* column);
    void refresh() override;
    bool takeAppleBids(const AppleBids& bids) override;
    void fillPreview(const BidEditPlan& plan);

    ChangeBidRequest request_;

    BidEditMode mode_ = BidEditMode::setTo;
    QString valueText_;

    // The preview's rows, kept across layouts of the sheet.
    ChangePreviewModel* rows_;

    QWidget* content_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* editor_ = nullptr;
    QLineEdit* valueField_ = nullptr;
    QLabel* unit_ = nullptr;
    std::map<BidEditMode, QAbstractButton*> modeButtons_;
    QWidget* preview_ = nullptr;
    QTableView* table_ = nullptr;
    PreviewListView* lines_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QLabel* summary_ = nullptr;
};

}  // namespace zentor
