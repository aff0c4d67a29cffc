#include "Zentor/shell/AppDetailSheets.h"

#include <QDialog>

#include "Zentor/bids/ChangeBidSheet.h"
#include "Zentor/bids/RaiseBidsSheet.h"
#include "Zentor/creation/CreateSheetHost.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/rank/DailyRankSheet.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/support/NoteSheet.h"
#include "Zentor/support/model/NotesModel.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor {

AppDetailSheets::AppDetailSheets(AppSession* session, NameMask* mask, QWidget* host, std::function<AppLook()> look,
                                 NotesModel* notes)
    : QObject(host),
      session_(session),
      mask_(mask),
      notes_(notes ? notes : session->notes()),
      host_(host),
      look_(std::move(look)) {
    SheetRequests* sheets = session->sheets();
    connect(sheets, &SheetRequests::changeBidRequestChanged, this, &AppDetailSheets::followChangeBid);
    connect(sheets, &SheetRequests::createRequestChanged, this, &AppDetailSheets::followCreate);
    connect(sheets, &SheetRequests::dailyRankRequestChanged, this, &AppDetailSheets::followDaily);
    connect(sheets, &SheetRequests::raiseTargetsChanged, this, &AppDetailSheets::followRaise);
    if (notes_) connect(notes_, &NotesModel::editingChanged, this, &AppDetailSheets::followNote);
    followChangeBid();
    followCreate();
    followDaily();
    followRaise();
    followNote();
}

AppLook AppDetailSheets::currentLook() const { return look_ ? look_() : AppLook::calm; }

AppLook AppDetailSheets::calmOrBoldLook() const {
    const AppLook look = currentLook();
    return look == AppLook::bold ? AppLook::bold : AppLook::calm;
}

void AppDetailSheets::followLook() {
    const AppLook look = currentLook();
    if (auto* sheet = qobject_cast<ChangeBidSheet*>(changeBid_.dialog.data())) sheet->setLook(look);
    if (auto* sheet = qobject_cast<RaiseBidsSheet*>(raise_.dialog.data())) sheet->setLook(look);
    if (auto* sheet = qobject_cast<CreateSheetHost*>(create_.dialog.data())) sheet->setLook(look);
}

// Open sheets are children of the host and go with it. The note being edited is asked for on
// the notes model all apps share: a note sheet that goes with this app's screen ends the
// request, so the next app's screen does not open it again.
AppDetailSheets::~AppDetailSheets() {
    if (note_.dialog && notes_) notes_->setEditing(std::nullopt);
}

void AppDetailSheets::present(Presented& presented, const std::optional<std::string>& identity,
                              const std::function<QDialog*()>& make, std::function<void()> clearField) {
    if (presented.dialog && identity && presented.identity == *identity) return;
    close(presented);
    if (!identity || !host_) return;
    QDialog* dialog = make();
    nameApp(dialog);
    presented.dialog = dialog;
    presented.identity = *identity;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Closed by the user: the field goes back to none. Closed because the field changed: the
    // sheet was already let go of, so nothing is written back.
    connect(dialog, &QDialog::finished, this, [this, &presented, dialog, clearField = std::move(clearField)] {
        if (presented.dialog != dialog) return;
        presented.dialog = nullptr;
        presented.identity.clear();
        if (session_) clearField();
    });
    dialog->open();
}

// A sheet's window names what it is (its own title) and the app it is for, "Raise bids — Acme";
// the app's name is masked while names are hidden, as the main window's is.
void AppDetailSheets::nameApp(QDialog* dialog) {
    QPointer<AppModel> model = session_->model();
    if (!model) return;
    const auto retitle = [dialog, model, sheetName = dialog->windowTitle(), adamId = session_->key().adamId] {
        if (!model) return;
        dialog->setWindowTitle(sheetName + QStringLiteral(" \u2014 ") +
                               QString::fromStdString(model->metadata()->appName(adamId)));
    };
    retitle();
    connect(model->metadata(), &AppMetadataStore::appNamesChanged, dialog, retitle);
    if (mask_) connect(mask_.data(), &NameMask::enabledChanged, dialog, retitle);
}

void AppDetailSheets::close(Presented& presented) {
    QPointer<QDialog> dialog = presented.dialog;
    presented.dialog = nullptr;
    presented.identity.clear();
    if (dialog) dialog->close();
}

void AppDetailSheets::followChangeBid() {
    const auto& request = session_->sheets()->changeBidRequest();
    present(
        changeBid_, request ? std::optional(request->id.toString().toStdString()) : std::nullopt,
        [this] {
            return new ChangeBidSheet(*session_->sheets()->changeBidRequest(), session_, mask_, currentLook(), host_);
        },
        [this] { session_->sheets()->setChangeBidRequest(std::nullopt); });
}

void AppDetailSheets::followCreate() {
    const auto& request = session_->sheets()->createRequest();
    present(
        create_, request ? std::optional(request->id.toString().toStdString()) : std::nullopt,
        [this] {
            auto* sheet = new CreateSheetHost(*session_->sheets()->createRequest(), session_, mask_, host_);
            if (look_) sheet->setLook(currentLook());
            return sheet;
        },
        [this] { session_->sheets()->setCreateRequest(std::nullopt); });
}

void AppDetailSheets::followDaily() {
    const auto& request = session_->sheets()->dailyRankRequest();
    present(
        daily_, request ? std::optional(formatInt(request->keywordId)) : std::nullopt,
        [this] {
            return new DailyRankSheet(*session_->sheets()->dailyRankRequest(), session_->daily(),
                                      session_->parameters()->slot(), mask_, calmOrBoldLook(), host_);
        },
        [this] { session_->sheets()->setDailyRankRequest(std::nullopt); });
}

void AppDetailSheets::followRaise() {
    // Shown while a list is held, an empty one included; a new list keeps the open sheet.
    const bool presentedFlag = session_->sheets()->raiseTargets().has_value();
    present(
        raise_, presentedFlag ? std::optional<std::string>("raise") : std::nullopt,
        [this] {
            return new RaiseBidsSheet(*session_->sheets()->raiseTargets(), session_, mask_, currentLook(), host_);
        },
        [this] {
            if (session_->sheets()->raiseTargets()) session_->sheets()->setRaiseTargets(std::nullopt);
        });
}

void AppDetailSheets::followNote() {
    if (!notes_) return;
    const auto& edit = notes_->editing();
    present(
        note_, edit ? std::optional(edit->id()) : std::nullopt,
        [this] { return new NoteSheet(*notes_->editing(), notes_, mask_, calmOrBoldLook(), host_); },
        [this] {
            if (notes_) notes_->setEditing(std::nullopt);
        });
}

QDialog* AppDetailSheets::changeBidSheet() const { return changeBid_.dialog; }
QDialog* AppDetailSheets::createSheet() const { return create_.dialog; }
QDialog* AppDetailSheets::dailyRankSheet() const { return daily_.dialog; }
QDialog* AppDetailSheets::raiseBidsSheet() const { return raise_.dialog; }
QDialog* AppDetailSheets::noteSheet() const { return note_.dialog; }

}  // namespace zentor
