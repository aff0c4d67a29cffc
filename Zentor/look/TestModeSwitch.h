#pragma once

#include <QAction>
#include <QCheckBox>
#include <QObject>
#include <QString>

namespace zentor {

// The switch of test mode that the sheets sending to Apple Ads carry in their footers
// ("Test mode (send nothing)") and the Edit menu carries as a checkable item ("Test Mode").
// A switch keeps no value of its own: it shows the root model's flag and writes it, and
// follows every change of it wherever it came from, so all switches always agree. The model
// is a parameter (its `dryRun`, `setDryRun` and `dryRunChanged`) so that this layer needs
// none of the models.
namespace TestModeSwitch {

QString sheetTitle();
QString menuTitle();
// The object name of every sheet's switch.
QString objectName();

// Makes `control` (a checkbox or an action) a checkable view of the model's flag.
template <typename Control, typename Model>
Control* bind(Control* control, Model* model) {
    control->setCheckable(true);
    control->setChecked(model->dryRun());
    QObject::connect(control, &Control::toggled, model, &Model::setDryRun);
    QObject::connect(model, &Model::dryRunChanged, control, &Control::setChecked);
    return control;
}

// A sheet's switch, or null without a model (the sheet then has no test mode to switch).
template <typename Model>
QCheckBox* make(Model* model, QWidget* parent) {
    if (!model) return nullptr;
    auto* box = new QCheckBox(sheetTitle(), parent);
    box->setObjectName(objectName());
    return bind(box, model);
}

}  // namespace TestModeSwitch

}  // namespace zentor
