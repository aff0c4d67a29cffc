#pragma once

#include <QObject>
#include <QPointer>

#include "Zentor/look/AppLook.h"

#include <functional>
#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace zentor {

class AppSession;
class NameMask;
class NotesModel;

// The modal sheets of the detail screen, each shown while its field of the session holds a
// value: change bid, create, daily rank and raise bids, and the note sheet while the notes
// model's `editing` holds a row. A value of another identity replaces the open sheet; closing
// a sheet clears its field, so storing a value opens a fresh one.
class AppDetailSheets : public QObject {
    Q_OBJECT

public:
    // `look` gives the window's look as it is now; `notes` null: the session's.
    AppDetailSheets(AppSession* session, NameMask* mask, QWidget* host, std::function<AppLook()> look,
                    NotesModel* notes = nullptr);
    ~AppDetailSheets() override;

    // The window's look changed: the open bid sheets lay themselves out again in it, keeping
    // what they hold. Whoever owns the look calls it, since the host may not sit inside the
    // window's look root yet when the sheets are made.
    void followLook();

    QDialog* changeBidSheet() const;
    QDialog* createSheet() const;
    QDialog* dailyRankSheet() const;
    QDialog* raiseBidsSheet() const;
    QDialog* noteSheet() const;

private:
    struct Presented {
        QPointer<QDialog> dialog;
        std::string identity;
    };

    // Opens, keeps, replaces or closes one sheet for the value's identity (none: no value).
    void present(Presented& presented, const std::optional<std::string>& identity,
                 const std::function<QDialog*()>& make, std::function<void()> clearField);
    void close(Presented& presented);
    // Adds the app's name to the window title the sheet gave itself, and keeps it current.
    void nameApp(QDialog* dialog);
    void followChangeBid();
    void followCreate();
    void followDaily();
    void followRaise();
    void followNote();
    // The bid sheets draw every look, classic included.
    AppLook currentLook() const;
    // The daily-rank and note sheets have no classic drawing of their own: classic is calm.
    AppLook calmOrBoldLook() const;

    QPointer<AppSession> session_;
    QPointer<NameMask> mask_;
    QPointer<NotesModel> notes_;
    QPointer<QWidget> host_;
    std::function<AppLook()> look_;
    Presented changeBid_;
    Presented create_;
    Presented daily_;
    Presented raise_;
    Presented note_;
};

}  // namespace zentor
