#pragma once

#include <QPointer>

#include "Zentor/look/LookWidget.h"

class QLabel;

#include <string>

namespace zentor {

class AppIconSource;
class AppIconView;
class AppMetadataStore;
class KeywordScreenState;
class NameMask;
class RankModeButton;

// The bold look's app header above both modes of the detail view: the app's icon, name and
// App Store id line, and the Rank and Campaigns buttons that switch the keyword screens' mode.
class RankLookHeader : public LookWidget {
    Q_OBJECT

public:
    // Without the apps' metadata the name is "App " and the id; without an icon source no icon
    // is known; without a mask names always show.
    RankLookHeader(KeywordScreenState& state, std::string adamId, AppMetadataStore* metadata, AppIconSource* icons,
                   NameMask* mask, QWidget* parent = nullptr);

    AppIconView* icon() const { return icon_; }
    QLabel* nameLabel() const { return name_; }
    QLabel* idLabel() const { return id_; }
    RankModeButton* rankButton() const { return rank_; }
    RankModeButton* campaignsButton() const { return campaigns_; }

protected:
    void lookChangedEvent() override;

private:
    void refresh();
    void choose(RankModeButton* button);

    KeywordScreenState& state_;
    std::string adamId_;
    QPointer<AppMetadataStore> metadata_;
    QPointer<NameMask> mask_;
    AppIconView* icon_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* id_ = nullptr;
    RankModeButton* rank_ = nullptr;
    RankModeButton* campaigns_ = nullptr;
};

}  // namespace zentor
