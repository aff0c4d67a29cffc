#pragma once

#include <QPointer>
#include <QToolButton>

#include <vector>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QPushButton;

namespace zentor {

class CampaignsRange;
class TypedDateEdit;

// The report range of the campaign screens: a menu of the twelve presets and "Custom range…",
// which opens a popover with two date pickers below the button. It reads the campaigns' range
// and writes it only through CampaignsRange::setRangeSpec; "today" is the range's today, so the
// button and the loaded range always agree.
class DateRangeButton : public QToolButton {
    Q_OBJECT

public:
    explicit DateRangeButton(CampaignsRange& range, QWidget* parent = nullptr);

    QMenu* rangeMenu() const { return menu_; }
    // The twelve presets in menu order, and "Custom range…".
    const std::vector<QAction*>& presetActions() const { return presetActions_; }
    QAction* customAction() const { return customAction_; }
    // The popover of "Custom range…"; null until it first opens.
    QDialog* customPopover() const;
    TypedDateEdit* fromEdit() const { return from_; }
    TypedDateEdit* toEdit() const { return to_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* cancelButton() const { return cancel_; }
    // Says which typed date was refused; hidden while nothing is.
    QLabel* refusedNote() const { return refused_; }

    // "Custom range…": the pickers take the shown range, then the popover opens.
    void openCustom();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void buildPopover();
    void applyCustom();
    // True when `edit` holds typed text that is no date; then says so under the pickers.
    bool refuses(TypedDateEdit* edit);

    CampaignsRange& range_;
    QMenu* menu_ = nullptr;
    std::vector<QAction*> presetActions_;
    QAction* customAction_ = nullptr;
    QPointer<QDialog> popover_;
    TypedDateEdit* from_ = nullptr;
    TypedDateEdit* to_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* refused_ = nullptr;
    // A field gave its refused text back as focus left it, on the way to "Apply": that click
    // applies nothing, so the user sees the message before any range changes.
    bool refusedOnLeaving_ = false;
};

}  // namespace zentor
