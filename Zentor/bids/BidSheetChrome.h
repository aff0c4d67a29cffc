#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/bids/BidChangeResult.h"
#include "ZentorCore/bids/BidVerdict.h"

class QAbstractButton;
class QBoxLayout;
class QMessageBox;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace zentor {

class AppSession;
class BidApplyFlow;
class NameMask;

// What a bid sheet holds of its apply: whether it still runs, what came back (the error's
// sentence when the whole apply failed) and Apple's read-back verdicts.
struct BidApplyState {
    bool applying = false;
    std::optional<std::vector<BidChangeResult>> results;
    std::optional<std::string> failure;
    std::map<std::int64_t, BidVerdict> verdicts;
};

// What both bid sheets share around their content: the card their controls and previews
// sit on, the confirmation, the failure text and how the sheet's look reaches its parts.

// The look's card (fill, radius and inner border) behind a padded column.
class BidCard : public LookWidget {
    Q_OBJECT

public:
    BidCard(int horizontalPadding, int verticalPadding, int spacing, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_;
};

namespace BidSheetChrome {

// Copies what `flow` reports into `state` (a member of `sheet`) and calls `refresh` after each
// report, for as long as `sheet` lives.
void watch(QObject* sheet, BidApplyFlow* flow, BidApplyState& state, std::function<void()> refresh);

// Refreshes the sheet when what its rows show changes: Hide Names, the bid history (a change
// elsewhere) and test mode.
void refreshOnChanges(QObject* sheet, NameMask* mask, AppSession* session, const std::function<void()>& refresh);

// Replaces `view` (null at first) with a results view of `state`'s results, plain in the
// classic look and themed in the others, made in `parent` and put at `index` of `column`
// (-1: at its end). `state` holds results.
void showResults(QWidget*& view, QBoxLayout* column, int index, const BidApplyState& state,
                 const std::optional<std::string>& dryRunText, AppLook look, QWidget* parent);

// The busy spinner on the sheet's primary button: shown, centred, while the apply runs and
// nothing came back yet; the button keeps room for it while it runs.
void placeSpinner(QWidget* spinner, QPushButton* button, const BidApplyState& state);

// The window-modal confirmation: "Cancel" in the reject role and the update button in the
// destructive role, which the caller connects. Not opened yet.
QMessageBox* confirmation(QWidget* parent, const std::string& title, const std::string& message,
                          const std::string& updateLabel, QAbstractButton** updateButton);

// A free text as shown (a failure, a message naming a keyword): scrubbed of known names
// while they are hidden.
QString scrubbed(const std::string& text, NameMask* mask);

// Empties a preview table at once: the cell widgets of the old rows disappear now rather than
// when their deletion comes round.
void clearTable(QTableWidget* table);

// Every look part inside `root` draws in `look`, whatever window holds the sheet.
void handLookDown(QWidget* root, AppLook look);

// The bold look draws its footer buttons as capsules: the prominent one filled in the accent,
// the others outlined. The other looks keep the standard buttons.
void styleButton(QAbstractButton* button, AppLook look, bool prominent);

}  // namespace BidSheetChrome

}  // namespace zentor
