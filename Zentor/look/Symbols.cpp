#include "Zentor/look/Symbols.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

#include "Zentor/look/SymbolIconEngines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace zentor::Symbols {

namespace {

const std::map<std::string, QString>& table() {
    static const std::map<std::string, QString> names{
        {"app.dashed", QStringLiteral("application-x-executable-symbolic")},
        {"lock.fill", QStringLiteral("changes-prevent-symbolic")},
        {"lock", QStringLiteral("changes-prevent-symbolic")},
        {"exclamationmark.triangle", QStringLiteral("dialog-warning-symbolic")},
        {"arrow.triangle.2.circlepath", QStringLiteral("view-refresh-symbolic")},
        {"arrow.clockwise", QStringLiteral("view-refresh-symbolic")},
        {"checkmark", QStringLiteral("object-select-symbolic")},
        {"checkmark.circle.fill", QStringLiteral("emblem-ok-symbolic")},
        {"xmark.octagon.fill", QStringLiteral("dialog-error-symbolic")},
        {"eye", QStringLiteral("view-reveal-symbolic")},
        {"eye.slash", QStringLiteral("view-conceal-symbolic")},
        {"wrench.and.screwdriver", QStringLiteral("applications-engineering-symbolic")},
        {"doc.on.doc", QStringLiteral("edit-copy-symbolic")},
        {"arrow.up", QStringLiteral("go-up-symbolic")},
        {"arrow.down", QStringLiteral("go-down-symbolic")},
        {"equal", QStringLiteral("format-justify-fill-symbolic")},
        {"questionmark", QStringLiteral("dialog-question-symbolic")},
        {"gearshape", QStringLiteral("emblem-system-symbolic")},
        {"chart.line.uptrend.xyaxis", QStringLiteral("x-office-spreadsheet-symbolic")},
        {"chart.bar.fill", QStringLiteral("network-cellular-signal-good-symbolic")},
        {"rectangle.split.3x1", QStringLiteral("view-dual-symbolic")},
        {"testtube.2", QStringLiteral("applications-science-symbolic")},
        {"arrow.right", QStringLiteral("go-next-symbolic")},
        {"chevron.right", QStringLiteral("go-next-symbolic")},
        {"clock.arrow.circlepath", QStringLiteral("document-open-recent-symbolic")},
        {"exclamationmark.triangle.fill", QStringLiteral("dialog-warning-symbolic")},
        {"questionmark.circle.fill", QStringLiteral("dialog-question-symbolic")},
        {"xmark.circle.fill", QStringLiteral("dialog-error-symbolic")},
        {"note.text", QStringLiteral("text-x-generic-symbolic")},
        {"pencil.circle.fill", QStringLiteral("document-edit-symbolic")},
        {"minus", QStringLiteral("list-remove-symbolic")},
        {"plus", QStringLiteral("list-add-symbolic")},
        {"arrow.up.to.line", QStringLiteral("go-top-symbolic")},
        {"info.circle", QStringLiteral("dialog-information-symbolic")},
        {"magnifyingglass", QStringLiteral("edit-find-symbolic")},
        {"rectangle.stack", QStringLiteral("view-paged-symbolic")},
        {"pause.circle", QStringLiteral("media-playback-pause-symbolic")},
        {"arrow.up.arrow.down", QStringLiteral("view-sort-ascending-symbolic")},
        {"calendar", QStringLiteral("x-office-calendar-symbolic")},
        {"globe", QStringLiteral("web-browser-symbolic")},
        {"chevron.down", QStringLiteral("pan-down-symbolic")},
        {"circle.dashed", QStringLiteral("content-loading-symbolic")},
        {"tablecells", QStringLiteral("view-grid-symbolic")},
        {"square.and.arrow.up", QStringLiteral("document-send-symbolic")},
        {"play.fill", QStringLiteral("media-playback-start-symbolic")},
        {"pause.fill", QStringLiteral("media-playback-pause-symbolic")},
        {"chevron.left", QStringLiteral("go-previous-symbolic")},
        {"circle.fill", QStringLiteral("media-record-symbolic")},
        {"exclamationmark.octagon.fill", QStringLiteral("dialog-error-symbolic")},
        {"line.3.horizontal.decrease.circle", QStringLiteral("view-sort-descending-symbolic")},
        {"tray", QStringLiteral("document-open-symbolic")},
        {"arrow.triangle.branch", QStringLiteral("go-jump-symbolic")},
        {"link.badge.plus", QStringLiteral("insert-link-symbolic")},
        {"xmark", QStringLiteral("window-close-symbolic")},
    };
    return names;
}

constexpr const char* sizeProperty = "symbolSize";

// The enabled text colour: the icon itself fades a disabled symbol, and a disabled widget's own
// text colour would fade it twice.
QColor textColorOf(const QWidget* widget) {
    return widget->palette().color(QPalette::Active, widget->foregroundRole());
}

// The theme's symbols come in one fixed grey that all but vanishes on a dark palette: a symbol
// put on a widget without a colour of its own is drawn in the widget's text colour instead,
// and drawn again whenever the palette changes (a dark desktop, a look's tint).
class PaletteTint : public QObject {
public:
    static void follow(QWidget* widget) {
        if (of(widget) == nullptr) new PaletteTint(widget);
        paint(widget);
    }
    static void stop(QWidget* widget) { delete of(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) paint(static_cast<QWidget*>(watched));
        return false;
    }

private:
    explicit PaletteTint(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }

    // The widget's tint among its children. Without Q_OBJECT, findChild would take any QObject
    // child for one, so a button's menu or a label's buddy could be deleted in its place.
    static PaletteTint* of(const QWidget* widget) {
        for (QObject* child : widget->children()) {
            if (auto* tint = dynamic_cast<PaletteTint*>(child)) return tint;
        }
        return nullptr;
    }

    static void paint(QWidget* widget) {
        const std::string symbol = widget->property(Symbols::property).toString().toStdString();
        const QIcon icon = tinted(symbol, textColorOf(widget));
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setIcon(icon);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            const int size = label->property(sizeProperty).toInt();
            label->setPixmap(icon.pixmap(size, size));
        }
    }
};

}  // namespace

QString iconName(const std::string& symbol) {
    const auto found = table().find(symbol);
    return found != table().end() ? found->second : QString::fromStdString(symbol);
}

std::vector<std::string> knownSymbols() {
    std::vector<std::string> names{"circle.lefthalf.filled"};
    for (const auto& entry : table()) names.push_back(entry.first);
    return names;
}

QIcon icon(const std::string& symbol) {
    // The symbols are Adwaita's; desktops with another theme still find them there.
    static const bool fallbackSet = [] {
        // Without a desktop platform theme Qt searches only its resources; the packaged
        // themes live under the XDG data folders.
        QStringList paths = QIcon::themeSearchPaths();
        QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
        if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
        for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            const QString icons = dir + QStringLiteral("/icons");
            if (!paths.contains(icons)) paths.append(icons);
        }
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        }
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)fallbackSet;
    // Drawn symbols are made once; a theme's are looked up by Qt's own cache.
    static std::map<std::string, QIcon> drawn;
    if (const auto found = drawn.find(symbol); found != drawn.end()) return found->second;
    if (QIcon made = drawnIcon(symbol); !made.isNull()) return drawn.emplace(symbol, made).first->second;
    return QIcon::fromTheme(iconName(symbol));
}

QIcon tinted(const std::string& symbol, const QColor& color) {
    // Delegates ask for the same few symbols and colours on every paint.
    static std::map<std::pair<std::string, QRgb>, QIcon> cache;
    const auto key = std::make_pair(symbol, color.rgba());
    if (const auto found = cache.find(key); found != cache.end()) return found->second;
    QIcon made = tintedIcon(icon(symbol), color);
    cache.emplace(key, made);
    return made;
}

void paint(QPainter& painter, const std::string& symbol, const QRectF& rect, const QColor& color) {
    const int side = static_cast<int>(std::ceil(std::max(rect.width(), rect.height())));
    if (side <= 0) return;
    // Delegates paint the same few symbols in every row: each size is rendered and tinted
    // once, and only the sizes that are drawn (a tinted icon renders all of its sizes).
    static std::map<std::tuple<std::string, QRgb, int>, QPixmap> drawn;
    auto key = std::make_tuple(symbol, color.rgba(), side);
    auto found = drawn.find(key);
    if (found == drawn.end()) {
        QPixmap pixmap = icon(symbol).pixmap(side, side);
        if (!pixmap.isNull()) {
            QPainter tint(&pixmap);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(pixmap.rect(), color);
        }
        found = drawn.emplace(std::move(key), std::move(pixmap)).first;
    }
    painter.drawPixmap(rect, found->second, QRectF(found->second.rect()));
}

void apply(QLabel* label, const std::string& symbol, int size) {
    label->setProperty(property, QString::fromStdString(symbol));
    label->setProperty(sizeProperty, size);
    PaletteTint::follow(label);
}

void apply(QLabel* label, const std::string& symbol, int size, const QColor& color) {
    PaletteTint::stop(label);
    label->setPixmap(tinted(symbol, color).pixmap(size, size));
    label->setProperty(property, QString::fromStdString(symbol));
}

void apply(QAbstractButton* button, const std::string& symbol) {
    button->setProperty(property, QString::fromStdString(symbol));
    PaletteTint::follow(button);
}

void apply(QAbstractButton* button, const std::string& symbol, const QColor& color) {
    PaletteTint::stop(button);
    button->setIcon(tinted(symbol, color));
    button->setProperty(property, QString::fromStdString(symbol));
}

void apply(QAction* action, const std::string& symbol) {
    action->setIcon(icon(symbol));
    action->setProperty(property, QString::fromStdString(symbol));
}

}  // namespace zentor::Symbols
