/*
 * Builds a fixed-size help sheet that walks through four setup steps. The constructor does nearly
 * all the work: it fills a scrolling column from top to bottom, then puts a hairline and a footer
 * with the Done button below the scroll area, where they stay in view. Small local helpers give
 * the notes, body texts and numbered steps a common look. After that only the buttons and the link
 * act, and the one state that changes is whether the SDK call has been copied.
 */
#include "Zentor/revenuecat/AppleAdsAttributionGuide.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextOption>
#include <QUrl>
#include <QVBoxLayout>

#include "Zentor/foundation/Pasteboard.h"
#include "Zentor/look/CalmStepBadge.h"
#include "Zentor/look/CalmStyles.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/revenuecat/RevenueCatTabContent.h"

namespace zentor {

AppleAdsAttributionGuide::AppleAdsAttributionGuide(AppLook look, QWidget* parent)
    : RevenueCatSheet(look, QStringLiteral("attributionGuide"), width, parent) {
    setWindowTitle(QStringLiteral("Connect Apple Ads to RevenueCat"));
    // The sheet does not grow with its text; whatever exceeds this height is reached by scrolling.
    setFixedHeight(height);
    const LookTheme colors = theme();
    // The look comes from drawnLook rather than from the `look` argument, and the same value goes
    // to each styled part below, so they match.
    const AppLook drawn = drawnLook();
    CalmChrome::apply(this, colors, drawn);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    QScrollArea* scroll = verticalScrollArea(this);
    // Made without a parent because the scroll area takes ownership in setWidget below.
    auto* content = new QWidget();
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(22, 22, 22, 22);
    stack->setSpacing(16);

    auto* title = new QLabel(QStringLiteral("Connect Apple Ads to RevenueCat"), content);
    FormTitle::apply(title, 20, drawn);
    stack->addWidget(title);
    stack->addWidget(
        noteLabel("RevenueCat can tell which Apple Ads campaign, ad group and keyword brought each trial "
                  "and purchase. Vantiro shows those numbers next to your ads. Set this up once in each "
                  "RevenueCat project.",
                  12.5, colors.text2, content));

    const auto note = [&](const std::string& text, QWidget* owner) {
        QLabel* label = styledLabel(text, 12, InlineSpans::boldAndCode, owner);
        setTextColor(label, colors.text2);
        return label;
    };
    // A numbered step: the badge, then the title over the body.
    const auto step = [&](int n, const char* heading) {
        // The row joins the column as soon as it is made, so the order of the step calls is the
        // order on screen; the number passed in only labels the badge.
        auto* row = new QWidget(content);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new CalmStepBadge(n, colors, drawn, row), 0, Qt::AlignTop);
        auto* body = new QVBoxLayout();
        body->setSpacing(8);
        auto* titleLabel = new QLabel(QString::fromUtf8(heading), row);
        titleLabel->setFont(pixelFont(13.5, QFont::DemiBold));
        body->addWidget(titleLabel);
        line->addLayout(body, 1);
        stack->addWidget(row);
        // The caller needs both: the row as parent for its widgets, and the body layout to add
        // them under the heading.
        return std::pair{row, body};
    };
    // Backticks and double asterisks in these texts are markup for code and bold, so they must
    // stay in pairs.
    const auto bodyText = [](const std::string& text, QWidget* owner) {
        return styledLabel(text, 12.5, InlineSpans::boldAndCode, owner);
    };

    {
        auto [row, body] = step(1, "In your app's code");
        body->addWidget(
            bodyText("Turn on Apple Ads attribution in the RevenueCat SDK, right after "
                     "`Purchases.configure(...)`, then ship an app update:",
                     row));
        // The SDK call on the text background in a rounded box with the card border.
        auto* box = new RoundedBox(palette().color(QPalette::Base), colors.cardBorder, 8, row);
        auto* boxLine = new QHBoxLayout(box);
        boxLine->setContentsMargins(10, 10, 10, 10);
        boxLine->setSpacing(8);
        // The call is one long word: it breaks anywhere, so it never widens the sheet.
        auto* code = new QPlainTextEdit(QString::fromUtf8(sdkCall), box);
        code->setObjectName(QStringLiteral("sdkCall"));
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(12);
        code->setFont(mono);
        // Read-only text can still be selected by hand, so the button is not the only way to copy
        // the call.
        code->setReadOnly(true);
        code->setFrameShape(QFrame::NoFrame);
        code->setWordWrapMode(QTextOption::WrapAnywhere);
        code->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // With both scroll bars off, the fixed height set below has to hold the whole wrapped
        // call.
        code->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The viewport and the style sheet both drop the editor's own background, so the rounded
        // box shows through.
        code->viewport()->setAutoFillBackground(false);
        code->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
        // Without the document's margin the height below needs to count only the text lines.
        code->document()->setDocumentMargin(0);
        // Room for two lines and 4 spare pixels: a line spacing of 15 gives 34. A longer call or a
        // larger font that wraps to a third line needs a larger factor here.
        code->setFixedHeight(QFontMetrics(mono).lineSpacing() * 2 + 4);
        boxLine->addWidget(code, 1, Qt::AlignTop);
        copy_ = new QPushButton(QString::fromStdString(copyButtonText(false)), box);
        copy_->setObjectName(QStringLiteral("copySdkCall"));
        // Push buttons in a dialog are auto-default unless told otherwise, and would take Enter
        // when focused; turning it off leaves Enter to Done.
        copy_->setAutoDefault(false);
        connect(copy_, &QPushButton::clicked, this, &AppleAdsAttributionGuide::copy);
        boxLine->addWidget(copy_, 0, Qt::AlignTop);
        body->addWidget(box);
        body->addWidget(
            note("Works on iOS 14.3 and later. No tracking permission (ATT) is needed for campaign, ad "
                 "group and keyword.",
                 row));
    }
    {
        auto [row, body] = step(2, "In RevenueCat");
        body->addWidget(
            bodyText("Open your project, then **Integrations** \u203a **Apple AdServices** \u203a **Add "
                     "Apple Search Ads integration**.",
                     row));
        auto* open = new QPushButton(QStringLiteral("Open RevenueCat"), row);
        open->setObjectName(QStringLiteral("openRevenueCat"));
        // Off for the same reason as on the copy button.
        open->setAutoDefault(false);
        // The browser opens while the sheet stays up, so the steps can be read alongside the page.
        connect(open, &QPushButton::clicked, this,
                [] { QDesktopServices::openUrl(QUrl(QString::fromUtf8(RevenueCatTab::dashboardURL))); });
        body->addWidget(open, 0, Qt::AlignLeft);
    }
    {
        auto [row, body] = step(3, "Turn on Advanced");
        body->addWidget(
            bodyText("In **Advanced integration**, click **Sign in with Apple**, sign in with your Apple "
                     "Ads account and choose **Read Only**. Without Advanced, RevenueCat only knows an "
                     "install came from Apple Ads, not which campaign or keyword.",
                     row));
        body->addWidget(note("The Apple Ads user must be an **Account Admin** or **Campaign Group Manager**.", row));
    }
    {
        auto [row, body] = step(4, "Wait for the first numbers");
        body->addWidget(
            bodyText("RevenueCat asks Apple within a day of each install. Allow up to 7 days after setup "
                     "before numbers show in Vantiro.",
                     row));
    }
    stack->addWidget(
        note("Apple sends no attribution for ad groups that target by age or gender (since September "
             "2026), so those show no RevenueCat numbers.",
             content));
    // The address is escaped because it sits inside an HTML attribute, where a quote or an
    // ampersand could break the markup.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">RevenueCat guide</a>")
                                .arg(QString::fromUtf8(RevenueCatTab::attributionGuideURL).toHtmlEscaped()),
                            content);
    link->setObjectName(QStringLiteral("guideLink"));
    link->setFont(pixelFont(10));
    link->setTextFormat(Qt::RichText);
    // The label opens the link in the browser by itself, so no slot is connected for it.
    link->setOpenExternalLinks(true);
    stack->addWidget(link);
    // Takes up spare height, so the steps stay together at the top if the content is shorter than
    // the view.
    stack->addStretch(1);
    // Comes after the column is filled: a scroll area expects its widget to have its layout by the
    // time it is set.
    scroll->setWidget(content);
    frame->addWidget(scroll, 1);

    frame->addWidget(new LookHairline(drawn, this));
    auto* footer = new QHBoxLayout();
    footer->setContentsMargins(12, 12, 12, 12);
    footer->addStretch(1);
    done_ = new QPushButton(QStringLiteral("Done"), this);
    done_->setObjectName(QStringLiteral("guideDone"));
    // Enter presses Done, which closes the sheet through accept.
    done_->setDefault(true);
    CalmPrimaryStyle::apply(done_, colors, drawn);
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(done_);
    frame->addLayout(footer);
}

// Used for both the first label and the one after a copy, so the two wordings sit in one place.
std::string AppleAdsAttributionGuide::copyButtonText(bool copied) { return copied ? "Copied" : "Copy"; }

// Later clicks copy again, but the label stays as it is: nothing in this class sets copied_ back
// to false.
void AppleAdsAttributionGuide::copy() {
    copyToPasteboard(sdkCall);
    copied_ = true;
    copy_->setText(QString::fromStdString(copyButtonText(true)));
}

}  // namespace zentor
