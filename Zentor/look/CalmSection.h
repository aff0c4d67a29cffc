#pragma once

#include <QWidget>

#include "Zentor/look/AppLook.h"

#include <optional>
#include <string>

class QVBoxLayout;

namespace zentor {

class CalmCard;
class CalmHeader;

// A titled group of a form: a CalmHeader over a CalmCard (spacing 10, padding 14).
class CalmSection : public QWidget {
    Q_OBJECT

public:
    CalmSection(const std::string& title, const std::optional<std::string>& trailing, const LookTheme& theme,
                AppLook look, QWidget* parent = nullptr);

    CalmHeader* header() const { return header_; }
    CalmCard* card() const { return card_; }
    // Where the content goes.
    QVBoxLayout* column() const;

private:
    CalmHeader* header_ = nullptr;
    CalmCard* card_ = nullptr;
};

}  // namespace zentor
