#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

#include "Zentor/look/LookWidget.h"
#include "Zentor/look/PlainColors.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/bids/BidCap.h"

#include <optional>
#include <string>

namespace zentor {

// A note that the keyword was raised recently: a clock symbol and the text, at most `lines`
// lines, in the warn tone (orange in the classic look); the whole text as its tooltip.
class RecentRaiseNote : public LookWidget {
    Q_OBJECT

public:
    RecentRaiseNote(const QString& text, int lines, double size, QWidget* parent = nullptr);
    QString text() const;
    QColor color() const;

protected:
    void lookChangedEvent() override;

private:
    QLabel* icon_;
    QLabel* label_;
    double size_;
};

// Title, sentence and, in test mode, the test-mode line of a classic sheet.
class BidSheetHeader : public QWidget {
    Q_OBJECT

public:
    BidSheetHeader(const QString& title, const QString& sentence, bool testMode, QWidget* parent = nullptr);
    void setSentence(const QString& sentence);
    void setTestMode(bool testMode);

private:
    QLabel* sentence_;
    QWidget* testMode_;
};

// A bid change as text: the skip reason, the change ("+$0.25 (+25%)") coloured by its
// direction, or "–".
class BidChangeText : public QLabel {
    Q_OBJECT

public:
    BidChangeText(const std::optional<Money>& oldBid, const std::optional<Money>& newBid,
                  const std::optional<std::string>& skip, QWidget* parent = nullptr);
    QColor color() const { return color_; }

private:
    QColor color_;
};

// The limit that held a raise back as a small capsule: orange for the ceiling, grey per run;
// nothing, taking no space, when none did.
class CapTag : public QWidget {
    Q_OBJECT

public:
    CapTag(const BidCap& cap, const std::string& currency, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    BidCap::Kind kind_;
};

}  // namespace zentor
