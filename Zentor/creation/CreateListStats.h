#pragma once

#include <QStringList>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/creation/KeywordParseResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace zentor {

class CreateSkipList;
class NameMask;

// What a parsed list would add: a headline of the counts, an optional note, the skipped
// repeats and the items already there as collapsible lists, and the lines that cannot be used.
class CreateListStats : public LookWidget {
    Q_OBJECT

public:
    struct Input {
        std::int64_t toAdd = 0;
        std::int64_t duplicates = 0;
        // Absent when the sheet does not count items already there.
        std::optional<std::int64_t> already;
        std::string alreadyPlace;
        std::vector<KeywordRejection> rejected;
        // Replaces "already in <place>".
        std::optional<std::string> alreadyLabel;
        std::vector<SkippedLine> duplicateItems;
        std::vector<SkippedLine> alreadyItems;
        std::optional<std::string> note;
    };

    explicit CreateListStats(NameMask* mask, QWidget* parent = nullptr);

    void setInput(const Input& input);

    QLabel* headline() const { return headline_; }
    QLabel* note() const { return note_; }
    CreateSkipList* duplicateList() const { return duplicates_; }
    CreateSkipList* alreadyList() const { return already_; }
    // The rejected lines shown, the more line last.
    QStringList rejectedLines() const { return rejectedLines_; }

protected:
    void lookChangedEvent() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    NameMask* mask_;
    QLabel* headline_;
    QLabel* note_;
    CreateSkipList* duplicates_;
    CreateSkipList* already_;
    QWidget* rejected_;
    QVBoxLayout* rejectedColumn_;
    QStringList rejectedLines_;
};

}  // namespace zentor
