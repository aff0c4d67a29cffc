#include "Zentor/creation/CreateSheetHost.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "Zentor/creation/AddKeywordsSheet.h"
#include "Zentor/creation/AddNegativesSheet.h"
#include "Zentor/creation/CreateShell.h"
#include "Zentor/creation/NewAdGroupSheet.h"
#include "Zentor/creation/NewCampaignSheet.h"
#include "Zentor/creation/model/CreateFlow.h"
#include "Zentor/creation/model/CreateSheetModel.h"
#include "Zentor/foundation/SheetPlacement.h"
#include "Zentor/look/LookWidget.h"

namespace zentor {

namespace {

CreateSheet* sheetFor(const CreateRequest& request, AppSession* session, NameMask* mask, QWidget* parent) {
    switch (request.kind) {
        case CreateKind::campaign:
            return new NewCampaignSheet(session, mask, parent);  // the request's ids are not used
        case CreateKind::adGroup: return new NewAdGroupSheet(request, session, mask, parent);
        case CreateKind::keywords: return new AddKeywordsSheet(request, session, mask, parent);
        case CreateKind::negatives: return new AddNegativesSheet(request, session, mask, parent);
    }
    return new NewCampaignSheet(session, mask, parent);
}

}  // namespace

CreateSheetHost::CreateSheetHost(const CreateRequest& request, AppSession* session, NameMask* mask, QWidget* parent)
    : QDialog(parent), request_(request) {
    setObjectName(QStringLiteral("createSheet"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(760, 580);
    resize(760, 860);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    sheet_ = sheetFor(request, session, mask, this);
    setWindowTitle(sheet_->shell()->titleLabel()->text());
    column->addWidget(sheet_);
    connect(sheet_, &CreateSheet::closeRequested, this, &QDialog::accept);
}

void CreateSheetHost::setLook(AppLook look) {
    if (!look_) {
        // Parts are made as the form, the review and the result fill.
        connect(sheet_->sheetModel(), &CreateSheetModel::changed, this, &CreateSheetHost::handLookDown);
        connect(sheet_->flow(), &CreateFlow::stepChanged, this, &CreateSheetHost::handLookDown);
        connect(sheet_->flow(), &CreateFlow::reportChanged, this, &CreateSheetHost::handLookDown);
    }
    look_ = look;
    handLookDown();
}

void CreateSheetHost::handLookDown() {
    if (!look_) return;
    // A part that takes the look may make new parts (the shell makes the look's footer).
    for (bool changed = true; changed;) {
        changed = false;
        for (LookWidget* part : findChildren<LookWidget*>()) {
            if (part->look() == *look_) continue;
            part->setLook(*look_);
            changed = true;
        }
    }
}

void CreateSheetHost::showEvent(QShowEvent* event) {
    // Over its window and no taller than it, so the footer's buttons stay on the screen.
    if (!placed_) placeOverParentWindow(this);
    QDialog::showEvent(event);
    // Typing right after the sheet opens goes into the form's first field.
    if (!placed_) sheet_->shell()->focusFirstField();
    placed_ = true;
}

void CreateSheetHost::keyPressEvent(QKeyEvent* event) {
    // Escape stands for "Cancel", which only the form step has; closing the window always closes.
    if (event->matches(QKeySequence::Cancel) && !sheet_->shell()->escapeCancels()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zentor
