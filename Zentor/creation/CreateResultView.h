#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/creation/CreationReport.h"

class QLabel;

namespace zentor {

class CreateCard;
class CreateSymbolLabel;
class NameMask;

// The result step: a headline of the run, a card with every result line marked done, failed
// or uncertain, and for a test run a caption that nothing reached Apple Ads. Names and
// Apple's messages show through Hide Names; the report is never changed.
class CreateResultView : public LookWidget {
    Q_OBJECT

public:
    explicit CreateResultView(NameMask* mask, QWidget* parent = nullptr);

    void setReport(const std::optional<CreationReport>& report);

    // What shows, for tests and grabs.
    struct ShownLine {
        std::string symbol;
        QString title;
        std::optional<QString> detail;
        QColor color;
    };
    CreateSymbolLabel* headline() const { return headline_; }
    const std::vector<ShownLine>& shownLines() const { return shown_; }
    QLabel* caption() const { return caption_; }

    static std::string toneSymbol(CreationResultLine::Tone tone);
    static inline constexpr const char* testCaption =
        "This was a test run: the ids are made up and nothing appears in Apple Ads.";

protected:
    void lookChangedEvent() override;

private:
    void rebuild();
    QColor toneColor(CreationResultLine::Tone tone) const;

    NameMask* mask_;
    std::optional<CreationReport> report_;
    CreateSymbolLabel* headline_;
    CreateCard* card_;
    QLabel* caption_;
    std::vector<ShownLine> shown_;
};

}  // namespace zentor
