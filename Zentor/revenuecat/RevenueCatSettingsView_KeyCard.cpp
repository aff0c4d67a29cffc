#include "Zentor/revenuecat/RevenueCatSettingsView.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTransform>
#include <QUrl>
#include <QVBoxLayout>

#include "Zentor/look/CalmCard.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/BoxLayouts.h"
#include "Zentor/look/widgets/BusySpinner.h"
#include "Zentor/revenuecat/RevenueCatSettingsView.h"
#include "Zentor/revenuecat/RevenueCatSheet.h"
#include "Zentor/revenuecat/RevenueCatTabParts.h"
#include "Zentor/revenuecat/model/RevenueCatAccess.h"

// The API-key card of the RevenueCat tab: the steps to make a key and its field, or the saved
// key with the field for another.

namespace zentor {

using namespace RevenueCatTabParts;

QWidget* RevenueCatSettingsView::keyCard(const RevenueCatTab::State& state, QWidget* parent) {
    const AppLook drawn = look_ == AppLook::bold ? AppLook::bold : AppLook::calm;
    auto* card = new CalmCard(theme_, 10, 14, drawn, parent);
    card->setObjectName(QStringLiteral("rcKeyCard"));
    QPushButton* disclosure = tabButton(QStringLiteral("Use an API key instead"), "rcKeysDisclosure", card);
    disclosure->setFlat(true);
    disclosure->setFocusPolicy(Qt::NoFocus);
    disclosure->setFont(pixelFont(13, QFont::Medium));
    disclosure->setStyleSheet(QStringLiteral("text-align: left;"));
    // The chevron points down while the card is open.
    QPixmap chevron = Symbols::tinted("chevron.right", theme_.text2).pixmap(12, 12);
    if (keysExpanded_) chevron = chevron.transformed(QTransform().rotate(90));
    disclosure->setIcon(QIcon(chevron));
    disclosure->setProperty(Symbols::property, QStringLiteral("chevron.right"));
    disclosure->setProperty("expanded", keysExpanded_);
    disclosure->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(disclosure, &QPushButton::clicked, this, [this] {
        keysExpanded_ = !keysExpanded_;
        scheduleRebuild(keysSection_);
    });
    card->column()->addWidget(disclosure);
    if (!keysExpanded_) return card;

    if (RevenueCatTab::showsSavedKey(state)) {
        card->column()->addWidget(savedKeyRow(state, card));
        if (state.signedIn) {
            QLabel* first =
                noteLabel("Your RevenueCat sign-in is used first; the key is the fallback.", 12, theme_.text2, card);
            first->setObjectName(QStringLiteral("rcUsedFirst"));
            card->column()->addWidget(first);
        }
        if (QWidget* error = connectErrorLabel(card)) card->column()->addWidget(error);
        if (QWidget* failures = failuresGroup(card)) card->column()->addWidget(failures);
        card->column()->addWidget(extraKeyRow(card));
    } else {
        card->column()->addWidget(keySteps(card));
        card->column()->addWidget(keyFieldRow(card));
        if (QWidget* error = connectErrorLabel(card)) card->column()->addWidget(error);
    }
    return card;
}

QWidget* RevenueCatSettingsView::keySteps(QWidget* parent) {
    auto* steps = new QWidget(parent);
    steps->setObjectName(QStringLiteral("rcKeySteps"));
    QVBoxLayout* column = columnLayout(steps, 8);
    const std::vector<std::string> texts = RevenueCatTab::keySteps();
    // 1: the first step with its button.
    auto* first = new QWidget(steps);
    QHBoxLayout* firstLine = rowLayout(first);
    QLabel* opening = styledLabel(texts[0], 13, InlineSpans::bold, first);
    // Short enough for one line beside its button.
    opening->setWordWrap(false);
    firstLine->addWidget(opening);
    QPushButton* open = tabButton(QStringLiteral("Open RevenueCat"), "rcOpenDashboard", first);
    connect(open, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromUtf8(RevenueCatTab::dashboardURL))); });
    firstLine->addWidget(open);
    firstLine->addStretch(1);
    column->addWidget(first);
    // 2 to 6 in the default font and colour.
    for (std::size_t i = 1; i <= 5; ++i) column->addWidget(styledLabel(texts[i], 13, InlineSpans::bold, steps));
    // 7 and 8: smaller, secondary.
    for (std::size_t i = 6; i <= 7; ++i) {
        QLabel* note = styledLabel(texts[i], 12, InlineSpans::bold, steps);
        setTextColor(note, theme_.text2);
        column->addWidget(note);
    }
    // 9: the help link.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                .arg(QString::fromUtf8(RevenueCatTab::apiKeysHelpURL).toHtmlEscaped(),
                                     QString::fromStdString(texts[8]).toHtmlEscaped()),
                            steps);
    link->setObjectName(QStringLiteral("rcKeysHelp"));
    link->setTextFormat(Qt::RichText);
    link->setFont(pixelFont(captionSize));
    link->setOpenExternalLinks(true);
    column->addWidget(link);
    return steps;
}

QWidget* RevenueCatSettingsView::keyFieldRow(QWidget* parent) { return keyEntryRow(false, parent); }

QWidget* RevenueCatSettingsView::savedKeyRow(const RevenueCatTab::State& state, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("rcSavedKey"));
    QHBoxLayout* line = rowLayout(row);
    line->addWidget(new StatusDot(theme_.good.fill, row));
    line->addWidget(textLabel(QStringLiteral("API key saved"), 13, QFont::Medium, row));
    if (state.checking) {
        auto* spinner = new BusySpinner(row);
        spinner->setObjectName(QStringLiteral("rcSavedKeySpinner"));
        line->addWidget(spinner);
    }
    line->addStretch(1);
    if (RevenueCatTab::savedKeyOffersRefresh(state)) {
        QPushButton* refresh = tabButton(QStringLiteral("Refresh"), "rcKeyRefresh", row);
        refresh->setEnabled(RevenueCatTab::refreshEnabled(state));
        connect(refresh, &QPushButton::clicked, this, [this] {
            if (access_) access_->reload();
        });
        line->addWidget(refresh);
    }
    QPushButton* remove = tabButton(QStringLiteral("Remove key\u2026"), "rcRemoveKey", row);
    markDestructive(remove, theme_);
    connect(remove, &QPushButton::clicked, this, &RevenueCatSettingsView::confirmRemoveKey);
    line->addWidget(remove);
    return row;
}

QWidget* RevenueCatSettingsView::extraKeyRow(QWidget* parent) { return keyEntryRow(true, parent); }

QWidget* RevenueCatSettingsView::keyEntryRow(bool extra, QWidget* parent) {
    const AppLook drawn = look_ == AppLook::bold ? AppLook::bold : AppLook::calm;
    std::string& text = extra ? extraKeyText_ : keyText_;
    auto* row = new QWidget(parent);
    QHBoxLayout* line = rowLayout(row);
    QLineEdit* field =
        extra ? secureField(text, RevenueCatTab::extraKeyPlaceholder(), "Another key", "rcExtraKeyField", theme_, drawn,
                            row)
              : secureField(text, RevenueCatTab::keyPlaceholder(), "Key", "rcKeyField", theme_, drawn, row);
    QPushButton* check =
        extra ? tabButton(QStringLiteral("Add"), "rcAdd", row) : tabButton(QStringLiteral("Connect"), "rcConnect", row);
    check->setEnabled(RevenueCatTab::keyButtonEnabled(text, checking_));
    connect(field, &QLineEdit::textEdited, this, [this, check, &text](const QString& typed) {
        text = typed.toStdString();
        check->setEnabled(RevenueCatTab::keyButtonEnabled(text, checking_));
    });
    connect(check, &QPushButton::clicked, this, [this, extra] { connectKey(extra); });
    // Return in the first key's field checks whatever is in it (the model answers an empty
    // key itself); in the other key's field it starts nothing.
    if (!extra) connect(field, &QLineEdit::returnPressed, this, [this] { connectKey(false); });
    line->addWidget(field, 1);
    line->addWidget(check);
    if (checking_) {
        auto* spinner = new BusySpinner(row);
        spinner->setObjectName(QStringLiteral("rcKeySpinner"));
        line->addWidget(spinner);
    }
    return row;
}

}  // namespace zentor
