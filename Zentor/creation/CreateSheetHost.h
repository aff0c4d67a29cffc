#pragma once

#include <QDialog>

#include "Zentor/creation/model/CreateRequest.h"
#include "Zentor/look/AppLook.h"

#include <optional>

namespace zentor {

class AppSession;
class CreateSheet;
class NameMask;

// The one create sheet of an app's detail screen: a window-modal dialog showing the sheet of
// the request's kind. It creates and sends nothing itself. Escape cancels on the form step
// only; whoever opened it hears finished() however it closes.
class CreateSheetHost : public QDialog {
    Q_OBJECT

public:
    CreateSheetHost(const CreateRequest& request, AppSession* session, NameMask* mask, QWidget* parent = nullptr);

    const CreateRequest& request() const { return request_; }
    CreateSheet* sheet() const { return sheet_; }
    // Every look part of the sheet, also those made later, draws in `look` (a sheet shown
    // outside the main window's look root).
    void setLook(AppLook look);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void handLookDown();

    CreateRequest request_;
    std::optional<AppLook> look_;
    CreateSheet* sheet_ = nullptr;
    bool placed_ = false;
};

}  // namespace zentor
