#pragma once

#include <QDialog>
#include <QPointer>

#include "Zentor/look/AppLook.h"
#include "Zentor/session/DailyRankRequest.h"
#include "Zentor/session/FetchKey.h"
#include "ZentorCore/rank/DailyShareIndex.h"

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zentor {

class DailyNumbers;
class NameMask;

// One row of the day grid: the day label, the rank and the share, as shown.
struct DailyRankLine {
    std::string day;
    std::string rank;
    std::string share;

    friend bool operator==(const DailyRankLine&, const DailyRankLine&) = default;
};

namespace DailyRankText {

// The series' days, newest first.
std::vector<DailyRankLine> lines(const DailyKeywordShare& series);
// Search term “…” in US. Days without a row are not listed.
std::string footnote(const std::string& shownTerm, const std::string& country);

}  // namespace DailyRankText

// Where one keyword ranked, day by day this week, from the app's daily numbers. It asks them
// once to come up to date for the ad slot and otherwise only reads them.
class DailyRankSheet : public QDialog {
    Q_OBJECT

public:
    enum class Content { grid, loading, none };

    DailyRankSheet(DailyRankRequest request, DailyNumbers* daily, Slot slot, NameMask* mask, AppLook look,
                   QWidget* parent = nullptr);

    const DailyRankRequest& request() const { return request_; }
    Content content() const { return content_; }
    // The grid's rows as shown, header excluded; empty without a series.
    const std::vector<DailyRankLine>& lines() const { return lines_; }
    QLabel* keywordLabel() const { return keyword_; }
    QLabel* footnoteLabel() const { return footnote_; }
    QLabel* messageLabel() const { return message_; }
    QLabel* errorLabel() const { return error_; }
    QPushButton* doneButton() const { return done_; }

private:
    void rebuild();

    DailyRankRequest request_;
    QPointer<DailyNumbers> daily_;
    QPointer<NameMask> mask_;
    LookTheme theme_;
    Content content_ = Content::none;
    std::vector<DailyRankLine> lines_;
    QVBoxLayout* column_ = nullptr;
    QLabel* keyword_ = nullptr;
    QWidget* body_ = nullptr;
    QLabel* footnote_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* done_ = nullptr;
};

}  // namespace zentor
