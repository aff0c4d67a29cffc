#pragma once

#include <QColor>
#include <QString>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/drill/DrillTree.h"

#include <string>

class QPainter;

namespace zentor {

// The colours of a status chip: its text and symbol, the capsule's fill and its border.
struct StatusChipColors {
    QColor foreground;
    QColor fill;
    QColor stroke;
    friend bool operator==(const StatusChipColors&, const StatusChipColors&) = default;
};

// A row's status as a small capsule: the state's symbol and the label of its status word.
// The header of a campaign or ad group screen shows one; the drill table's delegate paints the
// same chip through the static functions, without a widget per row.
class StatusChip : public LookWidget {
    Q_OBJECT

public:
    explicit StatusChip(RowState state = RowState::running, std::string status = {}, QWidget* parent = nullptr);

    void setStatus(RowState state, std::string status);
    RowState state() const { return state_; }
    QString label() const;

    // Classic: green, the secondary text or orange, on the same colour at opacity 0.15 with a
    // border at 0.35. Calm and bold: the verdict tones good, neutral and warn of the theme.
    static StatusChipColors colors(AppLook look, RowState state, const LookTheme& theme);
    static QSize sizeFor(const QString& label);
    // Draws the chip at the leading edge of `rect`, centred vertically.
    static void paint(QPainter& painter, const QRect& rect, RowState state, const QString& label,
                      const StatusChipColors& colors);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    RowState state_;
    std::string status_;
};

}  // namespace zentor
