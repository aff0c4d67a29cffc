#pragma once

#include <QWidget>

#include "Zentor/look/AppLook.h"

#include <string>

class QLabel;

namespace zentor {

// The header line of a bold totals card: the title in small bold capitals on the left, a note
// on the right, on one baseline.
class CardHeader : public QWidget {
    Q_OBJECT

public:
    CardHeader(const std::string& title, const std::string& trailing, const LookTheme& theme,
               QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    QLabel* trailing() const { return trailing_; }

private:
    QLabel* title_;
    QLabel* trailing_;
};

}  // namespace zentor
