#include "Zentor/onboarding/OnboardingView.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "Zentor/foundation/SheetPlacement.h"
#include "Zentor/look/CalmCard.h"
#include "Zentor/look/CalmSection.h"
#include "Zentor/look/CalmStepBadge.h"
#include "Zentor/look/CalmStyles.h"
#include "Zentor/look/LookCard.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/LineLimitedLabel.h"
#include "Zentor/models/AppAccounts.h"

namespace zentor {

namespace {

// Our own help texts, with **bold** pieces.
QLabel* helpText(const QString& markdown, QWidget* parent, double size = 12.5) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::MarkdownText);
    label->setText(markdown);
    label->setWordWrap(true);
    label->setFont(pixelFont(size));
    return label;
}

// The developer import banner: a row on the look's card.
class LookCardPanel : public QFrame {
public:
    LookCardPanel(const LookTheme& theme, QWidget* parent) : QFrame(parent), theme_(theme) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintLookCard(painter, QRectF(rect()), theme_);
    }

private:
    LookTheme theme_;
};

void openAppleAds() { QDesktopServices::openUrl(QUrl(QString::fromUtf8(OnboardingView::appleAdsConsoleURL))); }

}  // namespace

OnboardingView::OnboardingView(AppAccounts* accounts, AppLook look, QWidget* parent,
                               std::filesystem::path configDirectory)
    : QDialog(parent),
      accounts_(accounts),
      look_(look),
      drawnLook_(look == AppLook::bold ? AppLook::bold : AppLook::calm),
      theme_(AppLooks::theme(drawnLook_, colorSchemeOf(palette()))) {
    setObjectName(QStringLiteral("onboardingSheet"));
    setWindowTitle(QStringLiteral("Connect to Apple Ads"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(640);
    state_ = new OnboardingModel(accounts, std::move(configDirectory), this);

    auto* sheet = new QVBoxLayout(this);
    sheet->setContentsMargins(0, 0, 0, 0);
    sheet->setSpacing(0);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar only when the content is taller than the sheet: an empty one reads as broken.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    content_ = buildContent();
    scroll_->setWidget(content_);
    sheet->addWidget(scroll_, 1);
    sheet->addWidget(new LookHairline(drawnLook_, this));
    sheet->addWidget(buildFooter());
    resize(640, 720);
    CalmChrome::apply(this, theme_, drawnLook_);

    connect(state_, &OnboardingModel::changed, this, &OnboardingView::refresh);
    connect(state_, &OnboardingModel::finished, this, [this] { accept(); });
    if (accounts_) connect(accounts_, &AppAccounts::credentialsChanged, this, &OnboardingView::refresh);
    refresh();
}

QWidget* OnboardingView::buildContent() {
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 22, 24, 16);
    column->setSpacing(16);

    const QString name = QString::fromStdString(appDisplayName());
    auto* header = new QVBoxLayout();
    header->setSpacing(4);
    auto* title = plainLabel(QStringLiteral("Connect to Apple Ads"), content);
    FormTitle::apply(title, 20, drawnLook_);
    header->addWidget(title);
    auto* intro = plainLabel(
        name + QStringLiteral(
                   " reads your keyword rank through the Apple Ads API. Your key stays in this computer's keyring."),
        content);
    intro->setWordWrap(true);
    intro->setFont(pixelFont(12.5));
    setTextColor(intro, theme_.text2);
    header->addWidget(intro);
    column->addLayout(header);

    devImport_ = new LookCardPanel(theme_, content);
    auto* devRow = new QHBoxLayout(devImport_);
    devRow->setContentsMargins(14, 10, 14, 10);
    devRow->setSpacing(10);
    auto* wrench = new QLabel(devImport_);
    Symbols::apply(wrench, "wrench.and.screwdriver", 14);
    devRow->addWidget(wrench);
    auto* found = plainLabel(QStringLiteral("Found credentials in ~/.config/zentor"), devImport_);
    found->setFont(pixelFont(12.5));
    devRow->addWidget(found);
    devRow->addStretch(1);
    auto* importButton = new QPushButton(QStringLiteral("Import from ~/.config/zentor"), devImport_);
    importButton->setObjectName(QStringLiteral("devImportButton"));
    connect(importButton, &QPushButton::clicked, state_, &OnboardingModel::importFromConfig);
    devRow->addWidget(importButton);
    column->addWidget(devImport_);

    auto* picker = new QHBoxLayout();
    picker->setSpacing(0);
    auto* group = new QButtonGroup(content);
    group->setExclusive(true);
    importMode_ =
        new QPushButton(QString::fromStdString(OnboardingModel::modeLabel(OnboardingModel::Mode::importKey)), content);
    createMode_ =
        new QPushButton(QString::fromStdString(OnboardingModel::modeLabel(OnboardingModel::Mode::create)), content);
    for (QPushButton* segment : {importMode_, createMode_}) {
        segment->setCheckable(true);
        group->addButton(segment);
        picker->addWidget(segment, 1);
    }
    connect(importMode_, &QPushButton::clicked, this, [this] { state_->setMode(OnboardingModel::Mode::importKey); });
    connect(createMode_, &QPushButton::clicked, this, [this] { state_->setMode(OnboardingModel::Mode::create); });
    column->addLayout(picker);

    importCard_ = buildImportCard();
    column->addWidget(importCard_);
    createCard_ = buildCreateCard();
    column->addWidget(createCard_);
    column->addWidget(buildKeyDetails());
    column->addStretch(1);
    return content;
}

QWidget* OnboardingView::buildImportCard() {
    auto* frame = new CalmCard(theme_, 8, 14, drawnLook_);
    QVBoxLayout* column = frame->column();
    column->addWidget(
        helpText(QStringLiteral("Sign in to Apple Ads as your API user and open **Account Settings** › **API**. "
                                "The **Client ID**, **Team ID** and **Key ID** are shown there."),
                 frame));
    auto* pem = helpText(
        QStringLiteral("The private key is the .pem file saved when the key was made. Apple doesn't show it again."),
        frame);
    setTextColor(pem, theme_.text2);
    column->addWidget(pem);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(14);
    auto* open = new QPushButton(QStringLiteral("Open Apple Ads"), frame);
    connect(open, &QPushButton::clicked, this, [] { openAppleAds(); });
    row->addWidget(open);
    auto* toCreate = new QPushButton(QStringLiteral("No API user or no .pem file? Create a new key"), frame);
    toCreate->setObjectName(QStringLiteral("switchToCreate"));
    toCreate->setFlat(true);
    toCreate->setCursor(Qt::PointingHandCursor);
    toCreate->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; text-align: left; }").arg(theme_.accent.name()));
    connect(toCreate, &QPushButton::clicked, this, [this] { state_->setMode(OnboardingModel::Mode::create); });
    row->addWidget(toCreate);
    row->addStretch(1);
    column->addLayout(row);
    return frame;
}

QWidget* OnboardingView::buildCreateCard() {
    auto* frame = new CalmCard(theme_, 14, 14, drawnLook_);
    QVBoxLayout* column = frame->column();
    const QString name = QString::fromStdString(appDisplayName());

    auto step = [&](int number, const QString& title, QWidget* detail) {
        auto* row = new QHBoxLayout();
        row->setSpacing(10);
        row->addWidget(new CalmStepBadge(number, theme_, drawnLook_, frame), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(4);
        auto* heading = plainLabel(title, frame);
        heading->setFont(pixelFont(13, QFont::DemiBold));
        heading->setWordWrap(true);
        texts->addWidget(heading);
        texts->addWidget(detail);
        row->addLayout(texts, 1);
        column->addLayout(row);
    };
    auto secondary = [&](const QString& markdown) {
        QLabel* label = helpText(markdown, frame);
        setTextColor(label, theme_.text2);
        return label;
    };

    step(1, QStringLiteral("Give an Apple Account API access (once)"),
         secondary(QStringLiteral(
                       "An account admin opens Apple Ads › **Account Settings** › **User Management**, invites a user "
                       "(or edits one) and picks the role **API Account Manager**. **API Account Read Only** works "
                       "too, but then ") +
                   name + QStringLiteral(" can't change bids. The invited person accepts the email invite.")));
    auto* signIn = new QWidget(frame);
    auto* signInRow = new QHBoxLayout(signIn);
    signInRow->setContentsMargins(0, 0, 0, 0);
    signInRow->setSpacing(10);
    QLabel* openSettings = secondary(QStringLiteral("Open **Account Settings** › **API**."));
    openSettings->setWordWrap(false);
    signInRow->addWidget(openSettings);
    auto* open = new QPushButton(QStringLiteral("Open Apple Ads"), signIn);
    connect(open, &QPushButton::clicked, this, [] { openAppleAds(); });
    signInRow->addWidget(open);
    signInRow->addStretch(1);
    step(2, QStringLiteral("Sign in to Apple Ads as that API user"), signIn);
    step(3, QStringLiteral("Paste this public key there and save"),
         secondary(name + QStringLiteral(" made a key pair for you. The private half stays on this computer; Apple "
                                         "only needs the public half below.")));

    publicKeyBlock_ = new QWidget(frame);
    auto* block = new QVBoxLayout(publicKeyBlock_);
    block->setContentsMargins(32, 0, 0, 0);
    block->setSpacing(8);
    // A label rather than a scrolling box: it takes the height of every line of the key, so
    // the whole key is in view to read and select.
    publicKey_ = plainLabel(QString(), publicKeyBlock_);
    publicKey_->setObjectName(QStringLiteral("publicKey"));
    publicKey_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    publicKey_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    publicKey_->setMinimumHeight(78);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    publicKey_->setFont(mono);
    publicKey_->setStyleSheet(
        QStringLiteral("QLabel { background: palette(base); border: 1px solid %1; border-radius: 7px; padding: 8px; }")
            .arg(theme_.cardBorder.name(QColor::HexArgb)));
    block->addWidget(publicKey_);
    auto* keyButtons = new QHBoxLayout();
    auto* copy = new QPushButton(QStringLiteral("Copy public key"), publicKeyBlock_);
    Symbols::apply(copy, "doc.on.doc");
    connect(copy, &QPushButton::clicked, this, [this] {
        if (!state_->generated()) return;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(QString::fromStdString(state_->generated()->publicKeyPEM));
    });
    keyButtons->addWidget(copy);
    auto* another = new QPushButton(QStringLiteral("Generate a different key"), publicKeyBlock_);
    another->setObjectName(QStringLiteral("generateAnotherKey"));
    connect(another, &QPushButton::clicked, state_, &OnboardingModel::generateKey);
    keyButtons->addWidget(another);
    keyButtons->addStretch(1);
    block->addLayout(keyButtons);
    column->addWidget(publicKeyBlock_);

    step(4, QStringLiteral("Copy the three IDs back here"),
         secondary(QStringLiteral(
             "Apple then shows a **Client ID**, **Team ID** and **Key ID**. Paste each into the fields below, "
             "then click **Test connection**.")));
    return frame;
}

QWidget* OnboardingView::buildKeyDetails() {
    auto* section = new CalmSection("Key details", std::nullopt, theme_, drawnLook_);
    QWidget* body = section->card();
    QVBoxLayout* rows = section->column();

    auto label = [&](const QString& text) {
        auto* l = plainLabel(text, body);
        l->setFont(pixelFont(12.5));
        l->setFixedWidth(80);
        setTextColor(l, theme_.text2);
        return l;
    };
    auto field = [&](const QString& text, const QString& placeholder, QLineEdit*& edit,
                     void (OnboardingModel::*set)(const std::string&)) {
        auto* row = new QHBoxLayout();
        row->setSpacing(10);
        row->addWidget(label(text));
        edit = new QLineEdit(body);
        edit->setAccessibleName(text);
        edit->setPlaceholderText(placeholder);
        CalmInputStyle::apply(edit, theme_, drawnLook_);
        // The model, made before the sheet is built, rather than `this`: GCC 12's
        // -fsanitize=vptr checks a stray address for a `this` captured in a lambda nested in
        // another one and reports a fault that is not there.
        connect(edit, &QLineEdit::textChanged, this,
                [state = state_, set](const QString& value) { (state->*set)(value.toStdString()); });
        row->addWidget(edit, 1);
        rows->addLayout(row);
        rows->addWidget(new LookHairline(drawnLook_, body));
    };
    field(QStringLiteral("Client ID"), QStringLiteral("SEARCHADS.…"), clientId_, &OnboardingModel::setClientId);
    field(QStringLiteral("Team ID"), QStringLiteral("SEARCHADS.…"), teamId_, &OnboardingModel::setTeamId);
    field(QStringLiteral("Key ID"), QString(), keyId_, &OnboardingModel::setKeyId);
    clientId_->setObjectName(QStringLiteral("clientIdField"));
    teamId_->setObjectName(QStringLiteral("teamIdField"));
    keyId_->setObjectName(QStringLiteral("keyIdField"));

    auto* keyRow = new QHBoxLayout();
    keyRow->setSpacing(10);
    keyRow->addWidget(label(QStringLiteral("Private key")), 0, Qt::AlignTop);
    // The status takes a line of its own above the buttons, so that a sentence such as
    // "That is not a valid EC P-256 private key" shows whole; only a long file name loses
    // its middle.
    importKeyRow_ = new QWidget(body);
    auto* importColumn = new QVBoxLayout(importKeyRow_);
    importColumn->setContentsMargins(0, 0, 0, 0);
    importColumn->setSpacing(6);
    keyStatus_ = new LineLimitedLabel(1, Qt::ElideMiddle, importKeyRow_);
    keyStatus_->setObjectName(QStringLiteral("keyStatus"));
    keyStatus_->setFont(pixelFont(12.5));
    importColumn->addWidget(keyStatus_);
    auto* importRow = new QHBoxLayout();
    importRow->setContentsMargins(0, 0, 0, 0);
    importRow->setSpacing(8);
    auto* choose = new QPushButton(QStringLiteral("Choose .pem file…"), importKeyRow_);
    connect(choose, &QPushButton::clicked, this, &OnboardingView::chooseKeyFile);
    importRow->addWidget(choose);
    auto* paste = new QPushButton(QStringLiteral("Paste from clipboard"), importKeyRow_);
    paste->setObjectName(QStringLiteral("pasteKey"));
    connect(paste, &QPushButton::clicked, this, [this] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data != nullptr && data->hasText()) {
            state_->pasteKey(data->text().toStdString());
        } else {
            state_->pasteKey(std::nullopt);
        }
    });
    importRow->addWidget(paste);
    importRow->addStretch(1);
    importColumn->addLayout(importRow);
    keyRow->addWidget(importKeyRow_, 1);
    createKeyText_ = plainLabel(QString(), body);
    createKeyText_->setFont(pixelFont(12.5));
    setTextColor(createKeyText_, theme_.text2);
    keyRow->addWidget(createKeyText_, 1, Qt::AlignTop);
    rows->addLayout(keyRow);
    return section;
}

QWidget* OnboardingView::buildFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 14, 24, 14);
    row->setSpacing(10);
    test_ = new QPushButton(QStringLiteral("Test connection"), footer);
    test_->setObjectName(QStringLiteral("testConnection"));
    test_->setAutoDefault(false);
    connect(test_, &QPushButton::clicked, state_, &OnboardingModel::runTest);
    row->addWidget(test_);

    testIcon_ = new QLabel(footer);
    row->addWidget(testIcon_);
    testText_ = new LineLimitedLabel(3, Qt::ElideRight, footer);
    testText_->setObjectName(QStringLiteral("testStatus"));
    testText_->setFont(pixelFont(12.5, QFont::Medium));
    row->addWidget(testText_, 1);
    auto* running = new QProgressBar(footer);
    running->setRange(0, 0);
    running->setTextVisible(false);
    running->setFixedSize(40, 8);
    testRunning_ = running;
    row->addWidget(testRunning_);
    row->addStretch(0);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), footer);
    cancel_->setObjectName(QStringLiteral("cancelOnboarding"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    row->addWidget(cancel_);
    save_ = new QPushButton(QStringLiteral("Save and continue"), footer);
    save_->setObjectName(QStringLiteral("saveAndContinue"));
    save_->setDefault(true);
    CalmPrimaryStyle::apply(save_, theme_, drawnLook_);
    connect(save_, &QPushButton::clicked, state_, &OnboardingModel::save);
    row->addWidget(save_);
    return footer;
}

void OnboardingView::chooseKeyFile() {
    if (filePanel_) return;
    auto* panel = new QFileDialog(this, QStringLiteral("Choose .pem file…"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    connect(panel, &QFileDialog::fileSelected, this, [this](const QString& file) {
        if (!file.isEmpty()) state_->readKeyFile(file.toStdString());
    });
    filePanel_ = panel;
    panel->open();
}

void OnboardingView::refresh() {
    const OnboardingModel& s = *state_;
    const bool importMode = s.mode() == OnboardingModel::Mode::importKey;
    importMode_->setChecked(importMode);
    createMode_->setChecked(!importMode);
    importCard_->setVisible(importMode);
    createCard_->setVisible(!importMode);
    devImport_->setVisible(s.devImportAvailable());
    publicKeyBlock_->setVisible(s.generated().has_value());
    if (s.generated()) {
        const QString pem = QString::fromStdString(s.generated()->publicKeyPEM).trimmed();
        if (publicKey_->text() != pem) publicKey_->setText(pem);
    }

    // The fields follow the model (the developer import fills them); typing already matches.
    const auto sync = [](QLineEdit* edit, const std::string& value) {
        const QString text = QString::fromStdString(value);
        if (edit->text() != text) edit->setText(text);
    };
    sync(clientId_, s.clientId());
    sync(teamId_, s.teamId());
    sync(keyId_, s.keyId());

    importKeyRow_->setVisible(importMode);
    createKeyText_->setVisible(!importMode);
    keyStatus_->setText(QString::fromStdString(s.keyStatus()));
    setTextColor(keyStatus_, s.privateKeyPEM().empty() ? theme_.text2 : palette().color(QPalette::WindowText));
    createKeyText_->setText(s.generated() ? QStringLiteral("Generated and kept on this computer")
                                          : QStringLiteral("Generate a key first"));

    const OnboardingModel::Test& test = s.test();
    testRunning_->setVisible(test.kind == OnboardingModel::Test::Kind::running);
    const bool saveFailed = s.saveFailure().has_value();
    const bool ok = test.kind == OnboardingModel::Test::Kind::ok && !saveFailed;
    const bool failed = test.kind == OnboardingModel::Test::Kind::failed || saveFailed;
    testIcon_->setVisible(ok || failed);
    testText_->setVisible(ok || failed);
    if (ok || failed) {
        const QColor tone = ok ? theme_.good.text : theme_.bad.text;
        Symbols::apply(testIcon_, ok ? "checkmark.circle.fill" : "xmark.octagon.fill", 14, tone);
        testText_->setText(QString::fromStdString(saveFailed ? *s.saveFailure() : test.text));
        setTextColor(testText_, tone);
        // A failed save says what to do before trying again: it shows whole.
        testText_->setMaxLines(saveFailed ? 0 : ok ? 2 : 3);
    } else {
        testText_->clear();
    }
    test_->setEnabled(s.canTest());
    save_->setEnabled(s.canSave());
    cancel_->setVisible(s.cancelOffered());
    fitContent();
}

bool OnboardingView::dismissable() const { return accounts_ && accounts_->hasCredentials(); }

void OnboardingView::reject() {
    // Escape and the window's close button end here; without credentials there is nowhere to go.
    if (!dismissable()) return;
    QDialog::reject();
}

void OnboardingView::closeEvent(QCloseEvent* event) {
    if (!dismissable() && result() != QDialog::Accepted) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void OnboardingView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) placeOverParentWindow(this);
    state_->checkDevImport();
    fitContent();
    // The first thing typed goes into the first id still to be given, not nowhere.
    if (!event->spontaneous()) focusFirstEmptyField();
}

void OnboardingView::focusFirstEmptyField() {
    for (QLineEdit* field : {clientId_, teamId_, keyId_}) {
        if (field->text().trimmed().isEmpty()) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void OnboardingView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitContent();
}

void OnboardingView::fitContent() {
    // Wrapped texts need their height for the width they get; the scroll area does not ask.
    const int width = scroll_->viewport()->width();
    if (width <= 0 || content_->layout() == nullptr) return;
    content_->layout()->activate();
    content_->setMinimumHeight(content_->layout()->totalHeightForWidth(width));
}

}  // namespace zentor
