/*
 * Holds a window's content in a layout without margins and sets a palette that its child widgets
 * inherit. A look change or an outside palette change rebuilds that palette.
 */
#include "Zentor/look/LookRoot.h"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>

#include "Zentor/look/LookChoice.h"

namespace zentor {

LookRoot::LookRoot(LookChoice* choice, QWidget* content, QWidget* parent)
    : QWidget(parent), choice_(choice), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content_);
    if (choice_) {
        connect(choice_, &LookChoice::lookChanged, this, [this](AppLook look) {
            // The tint comes first, so listeners to this signal already find the new palette.
            applyTint();
            emit lookChanged(look);
        });
    }
    applyTint();
}

// The pointer clears itself when the choice is destroyed, and the look then falls back to classic.
AppLook LookRoot::look() const { return choice_ ? choice_->look() : AppLook::classic; }

AppLook LookRoot::lookOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const auto* root = qobject_cast<const LookRoot*>(w)) return root->look();
    }
    return AppLook::classic;
}

void LookRoot::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !applying_) applyTint();
}

void LookRoot::applyTint() {
    // setPalette can send PaletteChange back to changeEvent; the flag keeps that from recursing.
    applying_ = true;
    // Starting from the application's palette drops the accent when bold is left.
    QPalette palette = QApplication::palette();
    if (look() == AppLook::bold) {
        const LookTheme theme = AppLooks::theme(AppLook::bold, colorSchemeOf(palette));
        palette.setColor(QPalette::Highlight, theme.accent);
        palette.setColor(QPalette::Link, theme.accent);
    }
    setPalette(palette);
    applying_ = false;
}

}  // namespace zentor
