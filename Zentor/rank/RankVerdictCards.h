#pragma once

#include <QAbstractButton>

#include "Zentor/look/LookWidget.h"
#include "Zentor/look/widgets/WrappedText.h"
#include "Zentor/session/KeywordScreenParts.h"

#include <array>

namespace zentor {

// One verdict card: the kind's icon, its count, title and sentence; a switch of the kind.
class VerdictCard : public QAbstractButton {
    Q_OBJECT

public:
    VerdictCard(VerdictKind kind, QWidget* parent = nullptr);

    VerdictKind kind() const { return kind_; }
    void setState(std::int64_t count, bool on, const LookTheme& theme);
    std::int64_t count() const { return count_; }
    // Drawn with the tone's background and border.
    bool isOn() const { return on_; }

    // The height with a one-line title; a narrow card's title takes more lines, never cut.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The title's lines as drawn at the present width: as many as it needs.
    QStringList titleLines() const;
    // The sentence's lines as drawn at the present width: at most two, the second ending in an
    // ellipsis when the sentence needs more.
    QStringList sentenceLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QRectF iconRect();
    static double textLeft();
    static double textWidthAt(int width);
    double textWidth() const { return textWidthAt(width()); }
    WrappedText titleAt(int width) const;
    WrappedText sentence() const;

    VerdictKind kind_;
    std::int64_t count_ = 0;
    bool on_ = false;
    LookTheme theme_;
};

// The calm look's four verdict cards: how many keywords have each verdict, and a click shows
// or hides that verdict in the keyword list.
class RankVerdictCards : public LookWidget {
    Q_OBJECT

public:
    RankVerdictCards(const KeywordScreenParts& session, QWidget* parent = nullptr);

    VerdictCard* card(VerdictKind kind) const;

protected:
    void lookChangedEvent() override;

private:
    void refresh();

    KeywordScreenParts session_;
    std::array<VerdictCard*, 4> cards_{};
};

}  // namespace zentor
