#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QTableView;

namespace zentor {

// Shrinks a shown table's columns when it has grown wider than its viewport: the inner columns
// toward their minimum widths, then the first one (ColumnShrink::shrink). It runs when the
// viewport's width, a section or the set of columns changes, and when the table is shown; a
// hidden table is left alone. With filling on, the first column also takes up whatever width is
// left over, up to its maximum, and the other columns what it cannot take, each up to its own
// (ColumnShrink::fill), so the columns end at the viewport's edge unless every column is at a
// bound. The drill table keeps it active, and filling, in the calm and bold looks only.
class FitTableColumns : public QObject {
    Q_OBJECT

public:
    // A column's minimum or maximum width by logical index. By default the minimum is the
    // header's minimum section size and there is no maximum.
    using ColumnBound = std::function<double(int logicalIndex)>;

    FitTableColumns(QTableView* view, ColumnBound minimumWidth = {}, ColumnBound maximumWidth = {});

    bool isActive() const { return active_; }
    // Turning it on fits the table at once when it is shown.
    void setActive(bool active);
    bool fills() const { return fill_; }
    // Filling widens or narrows the columns to the viewport's width; off at first.
    void setFill(bool fill);
    // True while the fit resizes sections, so width handlers can tell its changes from others.
    bool isFitting() const { return fitting_; }
    // How often a fit changed a width, for tests.
    int fits() const { return fits_; }

    // Fits the table now when active and shown.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QTableView> view_;
    ColumnBound minimumWidth_;
    ColumnBound maximumWidth_;
    bool active_ = true;
    bool fill_ = false;
    bool fitting_ = false;
    int fits_ = 0;
};

}  // namespace zentor
