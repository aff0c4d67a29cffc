#include "Zentor/rank/RankLookHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/AppIconView.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/rank/RankModeButton.h"
#include "Zentor/session/KeywordScreenState.h"

#include <utility>

namespace zentor {

RankLookHeader::RankLookHeader(KeywordScreenState& state, std::string adamId, AppMetadataStore* metadata,
                               AppIconSource* icons, NameMask* mask, QWidget* parent)
    : LookWidget(parent), state_(state), adamId_(std::move(adamId)), metadata_(metadata), mask_(mask) {
    setObjectName(QStringLiteral("rankLookHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 12, 20, 4);
    row->setSpacing(12);

    icon_ = new AppIconView(std::nullopt, 36, this, icons);
    row->addWidget(icon_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    name_ = plainLabel(QString(), this);
    name_->setObjectName(QStringLiteral("headerAppName"));
    name_->setFont(pixelFont(16.5, QFont::Bold));
    id_ = plainLabel(QString(), this);
    id_->setObjectName(QStringLiteral("headerAppId"));
    id_->setFont(pixelFont(11));
    texts->addWidget(name_);
    texts->addWidget(id_);
    row->addLayout(texts);

    auto* modes = new QHBoxLayout;
    modes->setSpacing(6);
    modes->setContentsMargins(6, 0, 0, 0);
    rank_ = new RankModeButton(DetailMode::rank, "chart.bar.fill", this);
    campaigns_ = new RankModeButton(DetailMode::campaigns, "rectangle.split.3x1", this);
    modes->addWidget(rank_, 0, Qt::AlignVCenter);
    modes->addWidget(campaigns_, 0, Qt::AlignVCenter);
    row->addLayout(modes);
    row->addStretch(1);

    for (RankModeButton* button : {rank_, campaigns_})
        connect(button, &QAbstractButton::clicked, this, [this, button] { choose(button); });
    connect(&state_, &KeywordScreenState::modeChanged, this, &RankLookHeader::refresh);
    if (metadata_) {
        connect(metadata_, &AppMetadataStore::appNamesChanged, this, &RankLookHeader::refresh);
        connect(metadata_, &AppMetadataStore::appIconsChanged, this, &RankLookHeader::refresh);
    }
    if (mask_) connect(mask_.data(), &NameMask::enabledChanged, this, &RankLookHeader::refresh);
    refresh();
}

void RankLookHeader::lookChangedEvent() { refresh(); }

void RankLookHeader::choose(RankModeButton* button) {
    // The mode already shown stays as it is.
    if (button->mode() != state_.mode()) state_.setMode(button->mode());
}

void RankLookHeader::refresh() {
    // The header only ever stands in the bold look; the palette gives light or dark.
    const LookTheme bold = AppLooks::theme(AppLook::bold, colorSchemeOf(palette()));
    const std::string& adamId = adamId_;
    const bool hidden = mask_ && mask_->enabled();

    const std::optional<QUrl> url = metadata_ ? metadata_->appIcon(adamId) : std::nullopt;
    if (icon_->url() != url) icon_->setUrl(url);

    std::string name = "App " + adamId;
    if (metadata_)
        name = metadata_->appName(adamId);
    else if (mask_)
        name = mask_->app(adamId, name);
    name_->setText(QString::fromStdString(name));
    setTextColor(name_, hidden ? bold.text2 : palette().color(QPalette::WindowText));
    id_->setText(QString::fromStdString(mask_ ? mask_->appId(adamId) : "App " + adamId));
    setTextColor(id_, bold.text2);

    for (RankModeButton* button : {rank_, campaigns_}) button->setState(button->mode() == state_.mode(), bold);
}

}  // namespace zentor
