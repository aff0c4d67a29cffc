#pragma once

#include <QWidget>

#include "Zentor/look/AppLook.h"
#include "ZentorCore/drill/LookNumbers.h"

#include <vector>

namespace zentor {

class FirstFitLayout;

// The calm look's funnel of a drill screen: the steps from impressions to purchases joined by
// dashed connectors captioned with the rate between neighbours, then the cost per install, in
// an outlined card. Where the captioned row does not fit it drops the captions, and where even
// that does not fit it scrolls sideways. Without steps or a cost per install it stays hidden.
class CalmFlow : public QWidget {
    Q_OBJECT

public:
    enum Form { captioned, plain, scrolling };

    CalmFlow(const LookNumbers& numbers, const LookTheme& theme, QWidget* parent = nullptr);

    const std::vector<TotalsTile>& steps() const { return steps_; }
    // The form shown (captioned until laid out).
    Form shownForm() const;
    // The row of the form (inside the scroll area for the scrolling one).
    QWidget* row(Form form) const { return rows_[form]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TotalsTile> steps_;
    LookTheme theme_;
    FirstFitLayout* forms_ = nullptr;
    QWidget* rows_[3] = {};
};

}  // namespace zentor
