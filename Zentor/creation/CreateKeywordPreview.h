#pragma once

#include <QStringList>

#include "Zentor/look/LookWidget.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zentor {

class CreateCard;
class NameMask;

// A card previewing the items a list would add: "n items", then the first `limit` rows (text,
// match and bid as the sheet formatted them) and a more line for the rest.
class CreateKeywordPreview : public LookWidget {
    Q_OBJECT

public:
    struct Row {
        std::string text;
        std::string match;
        std::string bid;
    };

    explicit CreateKeywordPreview(NameMask* mask, QWidget* parent = nullptr);

    void setRows(const std::vector<Row>& rows, std::size_t limit);

    // The count line, each shown row as "text | match | bid", and the more line.
    QStringList lines() const { return lines_; }

protected:
    void lookChangedEvent() override;

private:
    NameMask* mask_;
    CreateCard* card_;
    QStringList lines_;
};

}  // namespace zentor
