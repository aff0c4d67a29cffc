#include "Zentor/creation/CreateRejectionLine.h"

#include <QTextBoundaryFinder>

#include "Zentor/look/widgets/WrappedText.h"

namespace zentor {

namespace {

constexpr int lineLimit = 2;

// The grapheme boundaries of `text`, so that shortening never splits a character.
QList<int> boundaries(const QString& text) {
    QList<int> positions;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (int at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) positions << at;
    return positions;
}

}  // namespace

CreateRejectionLine::CreateRejectionLine(QWidget* parent) : LineLimitedLabel(lineLimit, Qt::ElideRight, parent) {
    setObjectName(QStringLiteral("createRejectedLine"));
}

void CreateRejectionLine::setParts(const QString& prefix, const QString& keyword, const QString& suffix) {
    prefix_ = prefix;
    keyword_ = keyword;
    suffix_ = suffix;
    fit();
}

QString CreateRejectionLine::fittedText(int width) const {
    const QString whole = wholeText();
    auto fits = [&](const QString& text) { return wrapText(text, font(), width).lines.size() <= lineLimit; };
    if (width <= 0 || fits(whole)) return whole;
    // The longest start of the keyword that leaves the line on two lines.
    const QList<int> ends = boundaries(keyword_);
    const QString ellipsis = QStringLiteral("\u2026");
    int low = 0;
    int high = static_cast<int>(ends.size()) - 1;
    int best = -1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (fits(prefix_ + keyword_.left(ends[middle]) + ellipsis + suffix_)) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    if (best >= 0) return prefix_ + keyword_.left(ends[best]) + ellipsis + suffix_;
    // Not even the keyword's first character leaves room: the label cuts the end.
    return prefix_ + ellipsis + suffix_;
}

void CreateRejectionLine::fit() {
    const QString shown = fittedText(contentsRect().width());
    setToolTip(shown == wholeText() ? QString() : wholeText());
    if (shown != text()) setText(shown);
    // The two lines' full height at the width given, also where a layout asks only for the
    // height at the text's natural width.
    setMinimumHeight(heightForWidth(width()));
}

void CreateRejectionLine::resizeEvent(QResizeEvent* event) {
    LineLimitedLabel::resizeEvent(event);
    fit();
}

}  // namespace zentor
