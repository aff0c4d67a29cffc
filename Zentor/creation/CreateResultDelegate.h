#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

namespace zentor {

// Draws one result line: the tone's symbol, then the title (13 medium) and under it the detail
// (12, secondary), each wrapping at the list's width. Heights are kept per row and width, so a
// list of thousands of lines is measured once per width.
class CreateResultDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CreateResultDelegate(QObject* parent = nullptr);

    void setSecondaryColor(const QColor& color) { secondary_ = color; }
    // Forgets the kept heights (new lines or a new font).
    void forgetHeights() { heights_.clear(); }
    // How many row heights are kept.
    qsizetype keptHeights() const { return heights_.size(); }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int symbolSize = 13;
    static constexpr int gap = 8;

private:
    int textWidth(const QStyleOptionViewItem& option) const;
    int heightOf(const QString& text, const QFont& font, int width) const;

    QFont title_;
    QFont detail_;
    QColor secondary_;
    // The heights of rows at one text width: a new width starts them again, so resizing the
    // window over a long result keeps one height per row, not one per width seen.
    mutable QHash<int, int> heights_;
    mutable int heightsWidth_ = -1;
};

}  // namespace zentor
