#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class QTableView;

namespace zentor {

// Shrinks a shown table's columns when it has grown wider than its viewport: the inner columns
// toward their minimum widths, then the first one (ColumnShrink::shrink). It runs when the
// viewport's width, a section or the set of columns changes, and when the table is shown; a
// hidden table is left alone. With filling on, the first column also takes up whatever width is
// left over, so the columns end exactly at the viewport's edge (never below its minimum). The
// drill table keeps it active, and filling, in the calm and bold looks only.
class FitTableColumns : public QObject {
    Q_OBJECT

public:
    // A column's minimum width by logical index; the header's minimum section size by default.
    using MinimumWidth = std::function<double(int logicalIndex)>;

    FitTableColumns(QTableView* view, MinimumWidth minimumWidth = {});

    bool isActive() const { return active_; }
    // Turning it on fits the table at once when it is shown.
    void setActive(bool active);
    bool fills() const { return fill_; }
    // Filling widens or narrows the first column to the width the others leave; off at first.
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
    MinimumWidth minimumWidth_;
    bool active_ = true;
    bool fill_ = false;
    bool fitting_ = false;
    int fits_ = 0;
};

}  // namespace zentor
