#pragma once

#include <QPointer>
#include <QWidget>

#include "Zentor/shell/AppKey.h"
#include "Zentor/shell/UpdatedStatus.h"

class QLabel;

namespace zentor {

class AppModel;
class AppSession;
class NameMask;

// The detail area of one selected app: its name, App Store id and ad account, the status line
// with its refresh button, and room for the app's screens. Each selection gets a new pane, so
// nothing carries over from one app to the next. It publishes its refresh action for the window.
class AppDetailPane : public QWidget {
    Q_OBJECT

public:
    AppDetailPane(AppSession* session, AppModel* model, NameMask* mask, QWidget* parent = nullptr);

    const AppKey& key() const { return key_; }
    RefreshAction refreshAction();
    UpdatedStatus* status() const { return status_; }
    int refreshCount() const { return refreshes_; }

signals:
    // The refresh that the menu command and the status line's button both run.
    void refreshRequested(const zentor::AppKey& key);

private:
    void refresh();
    void relabel();

    AppKey key_;
    QPointer<AppSession> session_;
    QPointer<AppModel> model_;
    NameMask* mask_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* ids_ = nullptr;
    UpdatedStatus* status_ = nullptr;
    int refreshes_ = 0;
};

}  // namespace zentor
