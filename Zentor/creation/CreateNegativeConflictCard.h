#pragma once

#include <QStringList>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/creation/NegativeConflicts.h"

#include <cstddef>
#include <vector>

class QVBoxLayout;

namespace zentor {

class CreateCard;
class CreateSymbolLabel;
class NameMask;

// Tells which new negative keywords would stop the campaign's own keywords from showing, or
// that they could not be checked; nothing when there is no conflict. It only informs.
class CreateNegativeConflictCard : public LookWidget {
    Q_OBJECT

public:
    explicit CreateNegativeConflictCard(NameMask* mask, QWidget* parent = nullptr);

    void setConflicts(const std::vector<NegativeConflict>& conflicts, std::size_t blocking, bool notChecked);

    // The headline (or the not-checked warning), the conflict lines, the more line and the
    // closing note, as shown; empty while the card is hidden.
    QStringList lines() const { return lines_; }
    CreateCard* card() const { return card_; }
    static QColor warningColor(const LookTheme& theme, bool styled);

protected:
    void lookChangedEvent() override;

private:
    NameMask* mask_;
    CreateCard* card_;
    QStringList lines_;
    std::vector<CreateSymbolLabel*> headlines_;
};

}  // namespace zentor
