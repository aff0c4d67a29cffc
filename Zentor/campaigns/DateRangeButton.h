#pragma once

#include <vector>

#include <QPointer>
#include <QToolButton>

class QAction;
class QDateEdit;
class QDialog;
class QMenu;
class QPushButton;

namespace zentor {

class CampaignsModel;

// The report range of the campaign screens: a menu of the twelve presets and "Custom range…",
// which opens a popover with two date pickers below the button. It reads the model's range and
// writes it only through CampaignsModel::setRangeSpec; "today" is the model's today, so the
// button and the loaded range always agree.
class DateRangeButton : public QToolButton {
    Q_OBJECT

public:
    explicit DateRangeButton(CampaignsModel& model, QWidget* parent = nullptr);

    QMenu* rangeMenu() const { return menu_; }
    // The twelve presets in menu order, and "Custom range…".
    const std::vector<QAction*>& presetActions() const { return presetActions_; }
    QAction* customAction() const { return customAction_; }
    // The popover of "Custom range…"; null until it first opens.
    QDialog* customPopover() const;
    QDateEdit* fromEdit() const { return from_; }
    QDateEdit* toEdit() const { return to_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* cancelButton() const { return cancel_; }

    // "Custom range…": the pickers take the shown range, then the popover opens.
    void openCustom();

protected:
    bool event(QEvent* event) override;

private:
    void follow();
    void buildPopover();
    void applyCustom();

    CampaignsModel& model_;
    QMenu* menu_ = nullptr;
    std::vector<QAction*> presetActions_;
    QAction* customAction_ = nullptr;
    QPointer<QDialog> popover_;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zentor
