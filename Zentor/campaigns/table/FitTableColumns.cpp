#include "Zentor/campaigns/table/FitTableColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include "ZentorCore/drill/ColumnShrink.h"

#include <cmath>
#include <limits>
#include <vector>

namespace zentor {

FitTableColumns::FitTableColumns(QTableView* view, ColumnBound minimumWidth, ColumnBound maximumWidth)
    : QObject(view), view_(view), minimumWidth_(std::move(minimumWidth)), maximumWidth_(std::move(maximumWidth)) {
    QHeaderView* header = view->horizontalHeader();
    if (!minimumWidth_) minimumWidth_ = [header](int) { return double(header->minimumSectionSize()); };
    if (!maximumWidth_) maximumWidth_ = [](int) { return std::numeric_limits<double>::infinity(); };
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, [this] { fit(); });
    connect(header, &QHeaderView::sectionCountChanged, this, [this] { fit(); });
}

void FitTableColumns::setActive(bool active) {
    active_ = active;
    fit();
}

void FitTableColumns::setFill(bool fill) {
    fill_ = fill;
    fit();
}

bool FitTableColumns::eventFilter(QObject* watched, QEvent* event) {
    // The viewport's resize follows the view's and a scroll bar coming or going, so its width
    // is the visible one by then. The type is checked first: a table being destroyed still
    // sends events here, and then it is no longer a QTableView to compare with or ask.
    if ((event->type() == QEvent::Show && watched == view_) ||
        (event->type() == QEvent::Resize && view_ && watched == view_->viewport()))
        fit();
    return QObject::eventFilter(watched, event);
}

void FitTableColumns::fit() {
    if (!active_ || fitting_ || !view_ || !view_->isVisible()) return;
    QHeaderView* header = view_->horizontalHeader();
    std::vector<int> sections;
    std::vector<ShrinkColumn> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical)) continue;
        sections.push_back(logical);
        columns.push_back({double(header->sectionSize(logical)), minimumWidth_(logical), maximumWidth_(logical)});
    }
    const int visible = view_->viewport()->width();
    std::vector<int> widths;
    if (fill_) {
        widths = ColumnShrink::fill(columns, visible);
    } else {
        for (double width : ColumnShrink::shrink(columns, header->length() - visible))
            widths.push_back(int(std::lround(width)));
    }

    fitting_ = true;
    bool changed = false;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const int width = widths[i];
        if (width == header->sectionSize(sections[i])) continue;
        header->resizeSection(sections[i], width);
        changed = true;
    }
    fitting_ = false;
    if (changed) ++fits_;
}

}  // namespace zentor
