#pragma once

#include <QColor>
#include <QString>

#include "Zentor/creation/CreateResultLines.h"
#include "Zentor/look/LookWidget.h"
#include "ZentorCore/creation/CreationReport.h"

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListView;

namespace zentor {

class CreateCard;
class CreateResultDelegate;
class CreateSymbolLabel;
class NameMask;

// The result step: a headline of the run, a card listing every result line marked done, failed
// or uncertain, and for a test run a caption that nothing reached Apple Ads. Names and
// Apple's messages show through Hide Names; the report is never changed. A run can report
// thousands of lines, so they are a list with a delegate, built once per report.
class CreateResultView : public LookWidget {
    Q_OBJECT

public:
    explicit CreateResultView(NameMask* mask, QWidget* parent = nullptr);

    void setReport(const std::optional<CreationReport>& report);

    // What shows, for tests and grabs.
    using ShownLine = CreateResultLines::Line;
    CreateSymbolLabel* headline() const { return headline_; }
    const std::vector<ShownLine>& shownLines() const { return lines_->lines(); }
    QLabel* caption() const { return caption_; }
    QListView* list() const { return list_; }
    // How many times lines of a report were built, for tests.
    int buildCount() const { return builds_; }

    static std::string toneSymbol(CreationResultLine::Tone tone);
    static inline constexpr const char* testCaption =
        "This was a test run: the ids are made up and nothing appears in Apple Ads.";

protected:
    void lookChangedEvent() override;

private:
    void rebuild();
    void recolor();
    QColor toneColor(CreationResultLine::Tone tone) const;

    NameMask* mask_;
    std::optional<CreationReport> report_;
    CreateSymbolLabel* headline_;
    CreateCard* card_;
    QListView* list_;
    CreateResultLines* lines_;
    CreateResultDelegate* delegate_;
    QLabel* caption_;
    std::vector<CreationResultLine::Tone> tones_;
    int builds_ = 0;
};

}  // namespace zentor
