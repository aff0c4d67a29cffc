#include "Zentor/campaigns/totals/CardHeader.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Zentor/look/ViewParts.h"

namespace zentor {

CardHeader::CardHeader(const std::string& title, const std::string& trailing, const LookTheme& theme, QWidget* parent)
    : QWidget(parent), title_(plainLabel(QString::fromStdString(title).toUpper())), trailing_(plainLabel(trailing)) {
    QFont titleFont = pixelFont(11, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    title_->setFont(titleFont);
    setTextColor(title_, theme.text2);
    trailing_->setFont(pixelFont(11));
    setTextColor(trailing_, theme.text3);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Both texts are 11 high, so aligning their boxes at the top puts them on one baseline.
    row->addWidget(title_, 0, Qt::AlignTop);
    row->addSpacing(8);
    row->addStretch(1);
    row->addWidget(trailing_, 0, Qt::AlignTop);
}

}  // namespace zentor
