#include "Zentor/shell/AppDetailPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/session/AppSession.h"
#include "Zentor/shell/AppModel.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/support/NameMask.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor {

AppDetailPane::AppDetailPane(AppSession* session, AppModel* model, NameMask* mask, QWidget* parent)
    : QWidget(parent), key_(session->key()), session_(session), model_(model), mask_(mask) {
    setObjectName(QStringLiteral("appDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(6);

    auto* top = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    name_ = plainLabel(QString(), this);
    name_->setObjectName(QStringLiteral("detailAppName"));
    name_->setFont(pixelFont(20, QFont::Bold));
    titles->addWidget(name_);
    ids_ = plainLabel(QString(), this);
    ids_->setObjectName(QStringLiteral("detailAppIds"));
    ids_->setFont(pixelFont(12));
    setTextColor(ids_, palette().color(QPalette::PlaceholderText));
    titles->addWidget(ids_);
    top->addLayout(titles, 1);
    status_ = new UpdatedStatus(refreshAction(), systemClock(), this);
    top->addWidget(status_, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addStretch(1);

    if (model_) connect(model_, &AppModel::appNamesChanged, this, &AppDetailPane::relabel);
    if (mask_) connect(mask_, &NameMask::enabledChanged, this, &AppDetailPane::relabel);
    relabel();
}

RefreshAction AppDetailPane::refreshAction() {
    QPointer<AppDetailPane> self(this);
    return [self] {
        if (self) self->refresh();
    };
}

void AppDetailPane::refresh() {
    ++refreshes_;
    emit refreshRequested(key_);
}

void AppDetailPane::relabel() {
    if (!model_ || mask_ == nullptr) return;
    name_->setText(QString::fromStdString(model_->appName(key_.adamId)));
    std::string account = formatInt(key_.accountId);
    for (const AccountItem& item : model_->accounts()) {
        if (item.id == key_.accountId) account = mask_->account(item.id, item.name);
    }
    ids_->setText(QString::fromStdString(mask_->appId(key_.adamId) + " · " + account));
}

}  // namespace zentor
