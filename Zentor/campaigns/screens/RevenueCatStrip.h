#pragma once

#include <QColor>

#include "Zentor/look/LookWidget.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace zentor {

// A one-line strip over the campaign list about RevenueCat, tinted by what it says: the hint
// to add RevenueCat (with a close button), the choice of a RevenueCat project, or the Apple Ads
// attribution that is not set up yet. Its buttons only emit; the screen decides what follows.
class RevenueCatStrip : public LookWidget {
    Q_OBJECT

public:
    enum class Kind { hint, choice, setup };

    // Whether the hint shows: the saved keys have been read from an unlocked keyring, the user
    // is not signed in, has no keys and has not closed the hint.
    static bool hintShows(bool keysLoaded, bool keychainLocked, bool signedIn, bool hasKeys, bool dismissed);
    // The strip's fill: the look's card (hint), warn tone (choice) or soft accent (setup); the
    // classic look uses faint system colours.
    static QColor fill(Kind kind, AppLook look, const LookTheme& theme, const QColor& text);

    explicit RevenueCatStrip(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QLabel* textLabel() const { return text_; }
    QPushButton* settingsButton() const { return settings_; }
    QPushButton* guideButton() const { return guide_; }
    QToolButton* closeButton() const { return close_; }

signals:
    void settingsRequested();
    void guideRequested();
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void lookChangedEvent() override;

private:
    Kind kind_;
    QHBoxLayout* row_ = nullptr;
    QLabel* icon_ = nullptr;
    QLabel* text_ = nullptr;
    QPushButton* settings_ = nullptr;
    QPushButton* guide_ = nullptr;
    QToolButton* close_ = nullptr;
};

}  // namespace zentor
