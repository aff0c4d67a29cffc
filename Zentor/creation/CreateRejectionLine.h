#pragma once

#include <QString>

#include "Zentor/look/widgets/LineLimitedLabel.h"

namespace zentor {

// One rejected line of a pasted list, "Line 4: <keyword> — <reason>", on at most two lines at
// their full height. When it needs more, the keyword gives way first, shortened with "…", so
// the line number and the reason stay readable; only a reason too long for two lines on its own
// is cut at the end. The whole line shows in the tooltip whenever part of it is hidden.
class CreateRejectionLine : public LineLimitedLabel {
    Q_OBJECT

public:
    explicit CreateRejectionLine(QWidget* parent = nullptr);

    // The three parts of the line; `keyword` is the part that may be shortened.
    void setParts(const QString& prefix, const QString& keyword, const QString& suffix);
    QString wholeText() const { return prefix_ + keyword_ + suffix_; }

    // The text that fits on two lines at `width`.
    QString fittedText(int width) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QString prefix_;
    QString keyword_;
    QString suffix_;
};

}  // namespace zentor
