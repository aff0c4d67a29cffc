#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The result lines of one run as the result view lists them: the tone's symbol and colour, the
// title and the optional detail, already through Hide Names. Filled once per report.
class CreateResultLines : public QAbstractListModel {
    Q_OBJECT

public:
    struct Line {
        std::string symbol;
        QString title;
        std::optional<QString> detail;
        QColor color;
    };
    enum Role { DetailRole = Qt::UserRole + 1, SymbolRole, ColorRole };

    explicit CreateResultLines(QObject* parent = nullptr);

    // Every line anew: one reset of the model.
    void setLines(std::vector<Line> lines);
    // The tone colours of a new look; the texts stay.
    void recolor(const std::vector<QColor>& colors);
    const std::vector<Line>& lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Line> lines_;
};

}  // namespace zentor
