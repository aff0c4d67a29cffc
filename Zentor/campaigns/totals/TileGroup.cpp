/*
 * Stacks a capitalised title over a row of tiles made once in the constructor. The group keeps no
 * list of them: tiles() finds them again among its direct children, so they must stay parented to
 * the group itself.
 */
#include "Zentor/campaigns/totals/TileGroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/campaigns/totals/Tile.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

TileGroup::TileGroup(const std::string& title, const std::vector<TotalsTile>& tiles, bool large, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    title_ = plainLabel(QString::fromStdString(title).toUpper(), this);
    title_->setObjectName(QStringLiteral("groupTitle"));
    QFont font = pixelFont(10, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    title_->setFont(font);
    setTextColor(title_, palette().color(QPalette::PlaceholderText));
    column->addWidget(title_);

    auto* row = new QHBoxLayout;
    row->setSpacing(large ? 8 : 6);
    for (const TotalsTile& tile : tiles) row->addWidget(new Tile(tile, large, this));
    // Takes the spare width, so the tiles stay together at the left.
    row->addStretch(1);
    column->addLayout(row);
    // Fixed in height, so a taller parent does not stretch the tiles.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Returns the text as shown: a group made with "Money" answers "MONEY".
QString TileGroup::title() const { return title_->text(); }

std::vector<Tile*> TileGroup::tiles() const {
    // Children are listed in the order they were made, which is the order of the row.
    const QList<Tile*> found = findChildren<Tile*>(QString(), Qt::FindDirectChildrenOnly);
    return {found.begin(), found.end()};
}

}  // namespace zentor
