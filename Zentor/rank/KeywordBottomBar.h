#pragma once

#include <QWidget>

#include "Zentor/session/KeywordScreenParts.h"

class QLabel;
class QPushButton;

namespace zentor {

// The bar under the keyword list: the row and selection counts, the inherited-bid note, the
// rows with a changed bid, the columns the width hides, and the two bid actions for the
// selected keywords, which only set the session's requests.
class KeywordBottomBar : public QWidget {
    Q_OBJECT

public:
    KeywordBottomBar(const KeywordScreenParts& session, QWidget* parent = nullptr);

    void setCounts(int rows, int marked, int hiddenColumns);

    QLabel* countLabel() const { return count_; }
    QLabel* markedLabel() const { return marked_; }
    QLabel* hiddenLabel() const { return hidden_; }
    QPushButton* changeBidsButton() const { return changeBids_; }
    QPushButton* raiseSelectedButton() const { return raiseSelected_; }

    void changeBids();
    void raiseSelected();

protected:
    // The captions follow the palette when the colour scheme changes.
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void colorCaptions();

    KeywordScreenParts session_;
    int rows_ = 0;
    int markedCount_ = 0;
    int hiddenColumns_ = 0;
    QLabel* count_ = nullptr;
    QLabel* inherited_ = nullptr;
    QLabel* marked_ = nullptr;
    QLabel* hidden_ = nullptr;
    QPushButton* changeBids_ = nullptr;
    QPushButton* raiseSelected_ = nullptr;
};

}  // namespace zentor
