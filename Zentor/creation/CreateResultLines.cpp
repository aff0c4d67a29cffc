#include "Zentor/creation/CreateResultLines.h"

namespace zentor {

CreateResultLines::CreateResultLines(QObject* parent) : QAbstractListModel(parent) {}

void CreateResultLines::setLines(std::vector<Line> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

void CreateResultLines::recolor(const std::vector<QColor>& colors) {
    if (colors.size() != lines_.size() || lines_.empty()) return;
    for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i].color = colors[i];
    emit dataChanged(index(0), index(rowCount() - 1), {ColorRole});
}

int CreateResultLines::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant CreateResultLines::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Line& line = lines_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole: return line.title;
        case DetailRole: return line.detail ? QVariant(*line.detail) : QVariant();
        case SymbolRole: return QString::fromStdString(line.symbol);
        case ColorRole: return line.color;
        default: return {};
    }
}

}  // namespace zentor
