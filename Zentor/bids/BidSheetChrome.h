#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/bids/BidChangeResult.h"
#include "ZentorCore/bids/BidVerdict.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QMessageBox;
class QPushButton;
class QVBoxLayout;

namespace zentor {

class AppModel;
class AppModel;
class SessionBids;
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

// A sheet's footer buttons: the test-mode switch (when the sheet sends as the root model
// says), "Cancel", the primary button (its text follows the sheet's state) and "Done"; the
// busy spinner sits on the primary button.
struct BidSheetButtons {
    QCheckBox* testMode = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* primary = nullptr;
    QPushButton* done = nullptr;
    QWidget* spinner = nullptr;
};

namespace BidSheetChrome {

// Makes `sheet` a window-modal sheet named `objectName` of at least `minimum`, with a bare
// column that its content goes into.
void prepareSheet(QDialog* sheet, const QString& objectName, QSize minimum);

// Whether an apply would send nothing: `dryRun` when given, else the root model's flag.
bool testMode(const std::function<bool()>& dryRun, AppModel* model);

// The sheet's title, sentence and test-mode mark, set as the look says. `updateHeader` takes a
// header made here (or null, then does nothing).
QWidget* makeHeader(const QString& title, const QString& sentence, bool testMode, AppLook look, QWidget* parent);
void updateHeader(QWidget* header, const QString& sentence, bool testMode);

// The footer's failure text ("failure"), wrapping.
QLabel* makeFailureLabel(QWidget* parent);
// The footer's colours: the text in the secondary colour and the failure in red in the
// classic look; the failure in the look's bad tone in the others.
void styleFooterTexts(QLabel* text, QLabel* failure, AppLook look, const QWidget* sheet);
// The themed footer bar: the text over the failure on the leading side, the buttons trailing.
QWidget* lookFooter(QLabel* text, QLabel* failure, QWidget* buttons, QWidget* parent);
// The classic footer row: the text, the failure taking the room, the buttons trailing.
QHBoxLayout* plainFooter(QLabel* text, QLabel* failure, QWidget* buttons);
// The footer's text as shown: plain in the classic look, its figures set off in the others.
void setFooterText(QLabel* label, const QString& text, AppLook look, const QWidget* sheet);
// The failure of the whole apply, if any, scrubbed of hidden names.
void showFailure(QLabel* failure, const BidApplyState& state, NameMask* mask);

// Adds the test-mode switch of `model` (none without one), "Cancel", the primary button and
// "Done" to `row`, styled for `look`: Cancel rejects `sheet`, Done accepts it; the caller
// connects the primary button.
BidSheetButtons addButtons(QDialog* sheet, QHBoxLayout* row, AppLook look, AppModel* model);
// Before results the switch, Cancel and the primary button show, the primary one labelled
// `primaryLabel` and enabled while there are `count` changes and nothing runs, the switch
// while nothing runs; after them only Done.
void showButtons(const BidSheetButtons& buttons, const BidApplyState& state, std::size_t count,
                 const QString& primaryLabel);

// Copies what `flow` reports into `state` (a member of `sheet`) and calls `refresh` after each
// report, for as long as `sheet` lives.
void watch(QObject* sheet, BidApplyFlow* flow, BidApplyState& state, std::function<void()> refresh);

// Refreshes the sheet when what its rows show changes: Hide Names, the bid history (a change
// elsewhere) and test mode.
// Any of the three may be null.
void refreshOnChanges(QObject* sheet, NameMask* mask, SessionBids* bids, AppModel* model,
                      const std::function<void()>& refresh);

// Replaces `view` (null at first) with a results view of `state`'s results, plain in the
// classic look and themed in the others, made in `parent` and put at `index` of `column`
// (-1: at its end). `state` holds results.
void showResults(QWidget*& view, QBoxLayout* column, int index, const BidApplyState& state,
                 const std::optional<std::string>& dryRunText, NameMask* mask, AppLook look, QWidget* parent);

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

// The frame the window system draws around `window`: none until it is shown.
QMargins frameOf(const QWidget* window);
// The most of the screen a sheet may take: `available` less the window's `frame`.
QSize roomWithin(const QRect& available, const QMargins& frame);

// Every look part inside `root` draws in `look`, whatever window holds the sheet.
void handLookDown(QWidget* root, AppLook look);

// The bold look draws its footer buttons as capsules: the prominent one filled in the accent,
// the others outlined. The other looks keep the standard buttons.
void styleButton(QAbstractButton* button, AppLook look, bool prominent);

}  // namespace BidSheetChrome

}  // namespace zentor
