#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace zentor {

class AppSession;

// The calm look's Rank/Campaigns switch for the window toolbar: one segment per detail mode,
// bound to the session's mode both ways.
class RankLookTabPicker : public QWidget {
    Q_OBJECT

public:
    RankLookTabPicker(AppSession& session, QWidget* parent = nullptr);

    QToolButton* segment(int index) const;

private:
    void follow();

    AppSession& session_;
    QButtonGroup* group_ = nullptr;
};

}  // namespace zentor
