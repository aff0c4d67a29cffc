#pragma once

#include "Zentor/look/LookWidget.h"

#include <optional>
#include <string>

class QLabel;

namespace zentor {

// A section's header: the title in capitals (after an accent bar in the bold look), and an
// optional trailing text at the far end.
class CalmHeader : public LookWidget {
    Q_OBJECT

public:
    CalmHeader(std::string title, std::optional<std::string> trailing, const LookTheme& theme, AppLook look,
               QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* trailingLabel() const { return trailing_; }
    QWidget* accentBar() const { return accentBar_; }

protected:
    void lookChangedEvent() override;

private:
    LookTheme theme_;
    QWidget* accentBar_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* trailing_ = nullptr;
};

}  // namespace zentor
