#include "Zentor/campaigns/filters/FilterBarStyle.h"

#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/LineLimitedLabel.h"

namespace zentor {

QLabel* stripText(const QString& text, int pixelSize, QWidget* parent) {
    auto* label = new LineLimitedLabel(0, Qt::ElideRight, parent);
    // Its own width and no more, so the buttons beside it stay next to the text.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    label->setFont(pixelFont(pixelSize));
    label->setText(text);
    return label;
}

int filterBarPadding(AppLook look) { return look == AppLook::classic ? 14 : 20; }

QString filterBarButtonStyle(const LookTheme& colors) {
    if (!colors.capsuleControls) return QString();
    return QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 10px; padding: 2px 10px; }")
        .arg(colors.cardBorder.name(QColor::HexArgb));
}

}  // namespace zentor
