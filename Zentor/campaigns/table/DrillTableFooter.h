#pragma once

#include "Zentor/look/LookWidget.h"

#include <optional>
#include <string>

class QLabel;

namespace zentor {

class BusySpinner;

// The strip under a drill table's rows: how many rows show and how many columns did not fit,
// the coverage and daily notes, what is still loading, the model's progress detail and the
// report range. Caption size, secondary colour; its padding follows the look.
class DrillTableFooter : public LookWidget {
    Q_OBJECT

public:
    struct Content {
        std::string count;          // "3 of 12 keywords"
        std::string hiddenColumns;  // empty: none
        std::optional<std::string> coverageNote;
        std::optional<std::string> dailyNote;
        bool rankLoading = false;
        bool revenueLoading = false;
        std::string detail;
        std::optional<std::string> range;  // "Last 7 days · 2026-03-03 to 2026-03-09"

        friend bool operator==(const Content&, const Content&) = default;
    };

    explicit DrillTableFooter(QWidget* parent = nullptr);

    void setContent(const Content& content);
    const Content& content() const { return content_; }

    QLabel* countLabel() const { return count_; }
    QLabel* hiddenLabel() const { return hidden_; }

protected:
    void lookChangedEvent() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Content content_;
    QLabel* count_;
    QLabel* hidden_;
    QLabel* coverage_;
    QLabel* daily_;
    QWidget* rankLoading_;
    QWidget* revenueLoading_;
    QLabel* detail_;
    QLabel* range_;
};

}  // namespace zentor
