#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;

namespace zentor {

// Stands in for a table whose rows are loading: the loading message with a spinner above
// eight grey skeleton rows.
class PlaceholderRows : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowCount = 8;

    explicit PlaceholderRows(const std::string& message, QWidget* parent = nullptr);

    QLabel* messageLabel() const { return message_; }
    // The texts whose shapes a skeleton row draws, left to right.
    static std::vector<std::string> rowTexts(int row);
    // The skeleton rows, top to bottom.
    const std::vector<QWidget*>& rows() const { return rows_; }

private:
    QLabel* message_ = nullptr;
    std::vector<QWidget*> rows_;
};

}  // namespace zentor
