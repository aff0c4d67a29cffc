#pragma once

#include <QString>
#include <QStringList>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/creation/KeywordParseResult.h"

#include <vector>

class QToolButton;
class QVBoxLayout;

namespace zentor {

class NameMask;

// A collapsible list of skipped lines: the title, and when opened "Line n: text (Exact)" for
// the first 40 items and a more line for the rest. It starts closed; new items keep it as the
// user left it.
class CreateSkipList : public LookWidget {
    Q_OBJECT

public:
    CreateSkipList(NameMask* mask, QWidget* parent = nullptr);

    void setItems(const QString& title, const std::vector<SkippedLine>& items);
    bool isOpen() const;
    void setOpen(bool open);
    QString title() const;
    // The lines the open list shows, the more line last.
    QStringList lines() const { return lines_; }

protected:
    void lookChangedEvent() override;

private:
    void rebuild();

    NameMask* mask_;
    QToolButton* toggle_;
    QWidget* content_;
    QVBoxLayout* column_;
    std::vector<SkippedLine> items_;
    QStringList lines_;
};

}  // namespace zentor
