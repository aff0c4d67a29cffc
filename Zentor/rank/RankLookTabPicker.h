#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace zentor {

class KeywordScreenState;

// The calm look's Rank/Campaigns switch for the window toolbar: one segment per detail mode,
// bound to the keyword screens' mode both ways.
class RankLookTabPicker : public QWidget {
    Q_OBJECT

public:
    RankLookTabPicker(KeywordScreenState& state, QWidget* parent = nullptr);

    QToolButton* segment(int index) const;

private:
    void follow();

    KeywordScreenState& state_;
    QButtonGroup* group_ = nullptr;
};

}  // namespace zentor
