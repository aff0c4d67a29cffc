#include "Zentor/rank/RankLookTabPicker.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

#include "Zentor/session/KeywordScreenState.h"

namespace zentor {

namespace {

const DetailMode tabPickerModes[] = {DetailMode::rank, DetailMode::campaigns};

}  // namespace

RankLookTabPicker::RankLookTabPicker(KeywordScreenState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("rankLookTabPicker"));
    setAccessibleName(QStringLiteral("View"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    int id = 0;
    for (DetailMode mode : tabPickerModes) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromStdString(rawValue(mode)));
        button->setCheckable(true);
        button->setAutoRaise(false);
        group_->addButton(button, id++);
        layout->addWidget(button);
    }
    connect(group_, &QButtonGroup::idClicked, this, [this](int index) {
        const DetailMode mode = tabPickerModes[index];
        // Choosing the mode already shown changes nothing.
        if (mode != state_.mode()) state_.setMode(mode);
    });
    connect(&state_, &KeywordScreenState::modeChanged, this, &RankLookTabPicker::follow);
    follow();
}

QToolButton* RankLookTabPicker::segment(int index) const { return qobject_cast<QToolButton*>(group_->button(index)); }

void RankLookTabPicker::follow() {
    const int index = state_.mode() == DetailMode::rank ? 0 : 1;
    if (auto* button = group_->button(index)) button->setChecked(true);
}

}  // namespace zentor
