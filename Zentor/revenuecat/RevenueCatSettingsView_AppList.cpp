/*
 * Builds two blocks of the RevenueCat tab as fresh widget trees, reading the catalog, the name
 * mask and the promoted apps once at build time. Nothing here listens for later changes, so new
 * data shows only when the blocks are built again. What must outlive a rebuild therefore sits in
 * the view: the disclosure's open state is read from a member while building and written back on
 * each toggle. Clicks on a row's button lead out to the mapping sheet through openMapping.
 */
#include "Zentor/revenuecat/RevenueCatSettingsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/PlainToolTip.h"
#include "Zentor/look/AppIconView.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/BoxLayouts.h"
#include "Zentor/look/widgets/LineLimitedLabel.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/revenuecat/RevenueCatSettingsView.h"
#include "Zentor/revenuecat/RevenueCatSheet.h"
#include "Zentor/revenuecat/RevenueCatTabParts.h"
#include "Zentor/revenuecat/model/RevenueCatCatalog.h"

// The RevenueCat tab's list of promoted apps with their mapping, and the projects that could
// not be read.

namespace zentor {

using namespace RevenueCatTabParts;

// Returns null when the catalog or mask is gone, no directory is loaded, or the directory lists no
// failures, so the caller must check before adding it to a layout. The mask is required because
// the entry texts are produced through it.
QWidget* RevenueCatSettingsView::failuresGroup(QWidget* parent) {
    if (!catalog_ || !catalog_->directory() || catalog_->directory()->failures.empty() || !mask_) {
        return nullptr;
    }
    auto* group = new QWidget(parent);
    group->setObjectName(QStringLiteral("rcFailures"));
    QVBoxLayout* column = columnLayout(group, 4);
    auto* toggle = new QToolButton(group);
    toggle->setObjectName(QStringLiteral("rcFailuresToggle"));
    toggle->setText(QStringLiteral("Some projects could not be read"));
    toggle->setCheckable(true);
    // Restores the earlier open state before the toggled signal is connected, so this call does
    // not run the handler below.
    toggle->setChecked(failuresOpen_);
    toggle->setAutoRaise(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setFont(pixelFont(captionSize));
    Symbols::apply(toggle, "exclamationmark.triangle", theme_.warn.text);
    setTextColor(toggle, theme_.warn.text);
    column->addWidget(toggle, 0, Qt::AlignLeft);

    auto* entries = new QWidget(group);
    entries->setObjectName(QStringLiteral("rcFailureEntries"));
    QVBoxLayout* list = columnLayout(entries, 6);
    list->setContentsMargins(0, 4, 0, 0);
    for (const RevenueCatTab::FailureEntry& failure : RevenueCatTab::failureEntries(*catalog_->directory(), *mask_)) {
        auto* entry = new QWidget(entries);
        QVBoxLayout* lines = columnLayout(entry, 1);
        QLabel* title = textLabel(QString::fromStdString(failure.title), captionSize, QFont::DemiBold, entry);
        title->setObjectName(QStringLiteral("rcFailureTitle"));
        lines->addWidget(title);
        QLabel* message = noteLabel(failure.message, captionSize, theme_.text2, entry);
        message->setObjectName(QStringLiteral("rcFailureMessage"));
        lines->addWidget(message);
        QLabel* details = noteLabel(failure.details, caption2Size, theme_.text3, entry);
        details->setObjectName(QStringLiteral("rcFailureDetails"));
        details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        lines->addWidget(details);
        list->addWidget(entry);
    }
    // Set by hand, since restoring the toggle's state above reached no handler. Without it a
    // closed group would start with its entries showing.
    entries->setVisible(failuresOpen_);
    column->addWidget(entries);
    // The toggle and the entries share one parent group and are destroyed with it, so the captured
    // pointer lasts as long as clicks can arrive.
    connect(toggle, &QToolButton::toggled, this, [this, entries](bool open) {
        failuresOpen_ = open;
        entries->setVisible(open);
    });
    return group;
}

// Never returns null: without apps the list holds one waiting note instead of rows.
QWidget* RevenueCatSettingsView::appList(QWidget* parent) {
    auto* list = new QWidget(parent);
    list->setObjectName(QStringLiteral("rcAppList"));
    QVBoxLayout* column = columnLayout(list, 6);
    const std::vector<PromotedApp> apps = promotedApps();
    if (apps.empty()) {
        QLabel* waiting =
            noteLabel("Your promoted apps appear here once your Apple Ads account has loaded.", 12, theme_.text2, list);
        waiting->setObjectName(QStringLiteral("rcAppsWaiting"));
        column->addWidget(waiting);
        return list;
    }
    const bool hidden = mask_ && mask_->enabled();
    // Borrowed from the catalog for this build only, and null while no directory is loaded. Don't
    // capture it in a handler that runs later.
    const RevenueCatDirectory* directory = catalog_ && catalog_->directory() ? &*catalog_->directory() : nullptr;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const PromotedApp& app = apps[i];
        // Lines go between rows only, so three apps get two.
        if (i > 0) column->addWidget(new LookHairline(look_, list));
        auto* row = new QWidget(list);
        row->setObjectName(QStringLiteral("rcAppRow"));
        row->setProperty("appId", QString::fromStdString(app.id));
        QHBoxLayout* line = rowLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(12);
        line->addWidget(new AppIconView(app.icon, 36, row, model_ ? model_->iconLoader() : nullptr));
        auto* texts = new QVBoxLayout();
        texts->setSpacing(3);
        auto* name = new LineLimitedLabel(1, Qt::ElideRight, row);
        name->setObjectName(QStringLiteral("rcAppName"));
        // Qt labels guess the format by default, so a name containing tags could be drawn as rich
        // text.
        name->setTextFormat(Qt::PlainText);
        name->setText(QString::fromStdString(mask_ ? mask_->app(app.id, app.name) : app.name));
        name->setFont(pixelFont(13, QFont::DemiBold));
        if (hidden) setTextColor(name, palette().color(QPalette::PlaceholderText));
        texts->addWidget(name);
        // If the mask or catalog is gone, the row keeps its name and button and just lacks the
        // mapping line.
        if (mask_ && catalog_) {
            const RevenueCatTab::MappingLine mapping =
                RevenueCatTab::mappingLine(directory, app, catalog_->choice(app.id), *mask_);
            QLabel* label = plainLabel(mapping.text, row);
            label->setObjectName(QStringLiteral("rcMappingLine"));
            label->setFont(pixelFont(captionSize));
            switch (mapping.tone) {
                case RevenueCatTab::MappingLine::Tone::good: setTextColor(label, theme_.good.text); break;
                case RevenueCatTab::MappingLine::Tone::warn: setTextColor(label, theme_.warn.text); break;
                case RevenueCatTab::MappingLine::Tone::secondary: setTextColor(label, theme_.text2); break;
            }
            if (!mapping.toolTip.empty()) label->setToolTip(plainToolTip(QString::fromStdString(mapping.toolTip)));
            texts->addWidget(label);
        }
        // The stretch gives the texts all spare width, which keeps the button at the row's far
        // edge.
        line->addLayout(texts, 1);
        QPushButton* edit = tabButton(QStringLiteral("Edit mapping\u2026"), "rcEditMapping", row);
        // Copies the app into the handler, because the vector it comes from is local and gone by
        // the time of a click.
        connect(edit, &QPushButton::clicked, this, [this, app] { openMapping(app); });
        line->addWidget(edit);
        column->addWidget(row);
    }
    return list;
}

}  // namespace zentor
