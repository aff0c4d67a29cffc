/*
 * Asks for a yes or no before RevenueCat is connected or disconnected. Each sheet only explains
 * and reports: its confirming button calls the callback with true, and Cancel or a rejected dialog
 * calls it with false. Neither sheet signs in, removes tokens or closes itself, so that work
 * belongs to whoever supplies the callback. The constructors build the whole content once, and
 * small helpers keep titles and buttons alike.
 */
#include "Zentor/revenuecat/ConnectSheets.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "Zentor/look/CalmSection.h"
#include "Zentor/look/CalmStyles.h"
#include "Zentor/look/ViewParts.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/revenuecat/RevenueCatOAuth.h"

namespace zentor {

namespace {

// Auto-default is off, so a focused button does not take Enter; a sheet that wants Enter to act
// names its default button itself.
QPushButton* sheetButton(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAutoDefault(false);
    return button;
}

QLabel* sheetTitle(const char* text, AppLook look, QWidget* parent) {
    auto* title = new QLabel(QString::fromUtf8(text), parent);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setWordWrap(true);
    FormTitle::apply(title, 17, look);
    return title;
}

}  // namespace

// The callback is moved into done_ and may be empty, which makes the answers do nothing. It can be
// called more than once, since a click does not disable the buttons or hide the sheet.
ConnectSheet::ConnectSheet(std::function<void(bool)> done, AppLook look, QWidget* parent)
    : RevenueCatSheet(look, QStringLiteral("connectSheet"), 460, parent), done_(std::move(done)) {
    setWindowTitle(QStringLiteral("Connect RevenueCat"));
    const LookTheme colors = theme();
    const AppLook drawn = drawnLook();
    QVBoxLayout* stack = column(16);
    stack->addWidget(sheetTitle("Connect RevenueCat", drawn, this));

    auto* access = new CalmSection("What Vantiro accesses", std::nullopt, colors, drawn, this);
    access->column()->addWidget(
        noteLabel("Read-only: your RevenueCat projects, apps and charts (trials, purchases, "
                  "revenue). Vantiro can't change anything in your RevenueCat account.",
                  12.5, colors.text2, access));
    stack->addWidget(access);

    auto* choose = new CalmSection("What to choose on RevenueCat's page", std::nullopt, colors, drawn, this);
    QVBoxLayout* list = choose->column();
    list->setSpacing(7);
    list->addWidget(noteLabel("Vantiro opens RevenueCat in your browser. On that page:", 12.5, colors.text2, choose));
    // The domain is worked out at run time, so the third step names the host that the sign-in
    // really returns to.
    const std::vector<std::string> texts = steps(callbackDomain());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        QFont numberFont = pixelFont(12.5, QFont::DemiBold);
        numberFont.setStyleHint(QFont::Monospace);
        // The index starts at 0 and the shown number at 1: the first step reads "1." and its text
        // label is named connectStep1.
        auto* number = new QLabel(QString::number(static_cast<int>(i) + 1) + QLatin1Char('.'), choose);
        number->setFont(numberFont);
        setTextColor(number, colors.text2);
        // Aligned to the top, so the number stays beside the first line when the step's text
        // wraps.
        row->addWidget(number, 0, Qt::AlignTop);
        QLabel* text = styledLabel(texts[i], 12.5, InlineSpans::bold, choose);
        text->setObjectName(QStringLiteral("connectStep%1").arg(i + 1));
        row->addWidget(text, 1);
        list->addLayout(row);
    }
    list->addWidget(noteLabel("You're sent right back, and Vantiro matches your projects to your apps by bundle id.",
                              12.5, colors.text2, choose));
    stack->addWidget(choose);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cancel_ = sheetButton("Cancel", "connectCancel", this);
    signIn_ = sheetButton("Sign in with RevenueCat", "connectSignIn", this);
    // Enter therefore signs in, while Escape does nothing in this sheet.
    signIn_->setDefault(true);
    CalmPrimaryStyle::apply(signIn_, colors, drawn);
    buttons->addWidget(cancel_);
    buttons->addWidget(signIn_);
    stack->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, hence the check before each call of done_.
        if (done_) done_(false);
    });
    connect(signIn_, &QPushButton::clicked, this, [this] {
        if (done_) done_(true);
    });
}

// The order of the entries is the order of the shown numbers. Double asterisks mark the bold
// parts, which the constructor renders with InlineSpans::bold.
std::vector<std::string> ConnectSheet::steps(const std::string& callbackDomain) {
    return {
        "Project access: **All RevenueCat projects**",
        "Permissions: **Read only**",
        "Tick **I trust " + callbackDomain + "**",
        "Click **Authorize**",
    };
}

// Keeps only the host of the redirect URL, dropping scheme, port and path. A URL without a host
// gives an empty string, which would leave the name in the third step blank.
std::string ConnectSheet::callbackDomain() {
    return QUrl(QString::fromStdString(ServiceEndpoints::revenueCat().redirectURL)).host().toStdString();
}

// QDialog turns Escape into reject, so the key has to be stopped before the base class sees it.
// Other keys pass on, which keeps Enter working for the default button.
void ConnectSheet::keyPressEvent(QKeyEvent* event) {
    // Its Cancel has no Escape shortcut.
    if (event->key() == Qt::Key_Escape) return;
    RevenueCatSheet::keyPressEvent(event);
}

// QDialog also calls this when its window is closed, so closing counts as Cancel. The base reject
// is not called, so the dialog is not hidden here; the callback has to see to that.
void ConnectSheet::reject() {
    if (done_) done_(false);
}

// Unlike the connect sheet, this one sets no default button in its constructor and does not hold
// back Escape, which QDialog turns into reject and so into the answer false.
DisconnectSheet::DisconnectSheet(std::function<void(bool)> done, AppLook look, QWidget* parent)
    : RevenueCatSheet(look, QStringLiteral("disconnectSheet"), 460, parent), done_(std::move(done)) {
    setWindowTitle(QStringLiteral("Disconnect RevenueCat"));
    const LookTheme colors = theme();
    const AppLook drawn = drawnLook();
    QVBoxLayout* stack = column(14);
    stack->addWidget(sheetTitle("Disconnect RevenueCat from this computer?", drawn, this));
    stack->addWidget(
        noteLabel("Sign-in tokens are removed from this computer and app mappings are reset. To fully "
                  "revoke access, also remove Vantiro under RevenueCat \u2192 Account \u2192 Security.",
                  12.5, colors.text2, this));
    security_ = sheetButton("Open RevenueCat security settings", "openSecurity", this);
    // Only opens the page in the browser: it gives no answer through done_, so the sheet still
    // waits for Cancel or Disconnect.
    connect(security_, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromUtf8(RevenueCatOAuth::securityPageURL))); });
    stack->addWidget(security_, 0, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cancel_ = sheetButton("Cancel", "disconnectCancel", this);
    disconnect_ = sheetButton("Disconnect", "disconnectConfirm", this);
    markDestructive(disconnect_, colors);
    buttons->addWidget(cancel_);
    buttons->addWidget(disconnect_);
    stack->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (done_) done_(false);
    });
    // The true answer is all that happens here; removing the tokens and resetting the mappings
    // that the text promises is up to the callback.
    connect(disconnect_, &QPushButton::clicked, this, [this] {
        if (done_) done_(true);
    });
}

// As in the connect sheet, a rejected dialog answers false and is left for the callback to hide.
void DisconnectSheet::reject() {
    if (done_) done_(false);
}

}  // namespace zentor
