/*
 * Builds a row of accent bar, capitalised title, stretch and optional trailing text once, then
 * restyles it whenever the look changes. The bar exists in both looks and is only shown or hidden,
 * so a switch never rebuilds the row.
 */
#include "Zentor/look/CalmHeader.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>

#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/CapsuleShape.h"
#include "ZentorCore/platform/Unicode.h"

namespace zentor {

CalmHeader::CalmHeader(std::string title, std::optional<std::string> trailing, const LookTheme& theme, AppLook look,
                       QWidget* parent)
    : LookWidget(parent), theme_(theme) {
    // Keeps the title's own letter case for screen readers, while the label shows capitals.
    setAccessibleName(QString::fromStdString(title));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    // The bold look's bar before the title, sitting on the title's baseline.
    accentBar_ = new CapsuleShape(theme.accent, this);
    accentBar_->setFixedSize(3, 11);
    row->addWidget(accentBar_, 0, Qt::AlignBottom);
    title_ = plainLabel(QString::fromStdString(unicodeUppercased(title)), this);
    title_->setObjectName(QStringLiteral("calmHeaderTitle"));
    row->addWidget(title_, 0, Qt::AlignBottom);
    row->addStretch(1);
    // The stretch can shrink to nothing, so this fixed gap still parts the title from the trailing
    // text in a narrow header.
    row->addSpacing(8);
    if (trailing) {
        trailing_ = plainLabel(QString::fromStdString(*trailing), this);
        trailing_->setFont(pixelFont(11));
        setTextColor(trailing_, theme.text3);
        row->addWidget(trailing_, 0, Qt::AlignBottom);
    }
    setLook(look);
    lookChangedEvent();
}

void CalmHeader::lookChangedEvent() {
    // The title is made after the bar and the row, so once it is set all that this method touches
    // exists.
    if (title_ == nullptr) return;
    const bool bold = look() == AppLook::bold;
    accentBar_->setVisible(bold);
    // The cast relies on the constructor having installed a QHBoxLayout; another kind of layout
    // here would break it.
    static_cast<QHBoxLayout*>(layout())->setSpacing(bold ? 7 : 0);
    QFont font = pixelFont(11, bold ? QFont::ExtraBold : QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, bold ? 0.8 : 0.5);
    title_->setFont(font);
    setTextColor(title_, bold ? palette().color(QPalette::WindowText) : theme_.text2);
}

}  // namespace zentor
