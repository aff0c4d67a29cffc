#pragma once

#include <QWidget>

#include "ZentorCore/drill/TotalsTile.h"

#include <string>
#include <vector>

class QLabel;

namespace zentor {

class Tile;

// A titled row of classic tiles ("MONEY", "FUNNEL"); the tiles of a group are as tall as the
// tallest of them.
class TileGroup : public QWidget {
    Q_OBJECT

public:
    TileGroup(const std::string& title, const std::vector<TotalsTile>& tiles, bool large, QWidget* parent = nullptr);

    QString title() const;
    std::vector<Tile*> tiles() const;

private:
    QLabel* title_;
};

}  // namespace zentor
