/*
 * Icon handling is tested from the address to the painted pixel, with a real HTTP transport
 * talking to a server inside the test process. A test hands an address to a view, the view goes
 * through the shared loader, and the event loop has to run before the loader's state moves to
 * loaded or failed. The checks then compare the loader's state, the server's request counts and a
 * pixel from a grab of the widget. Because the loader outlives the single views, the counts also
 * show that an address fetched once is not fetched again.
 */
#include <QBuffer>
#include <QImage>
#include <QListWidget>

#include "Zentor/look/AppIconView.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/models/AppIconLoader.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/shell/SidebarView.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "app/shell/ShellFixture.h"
#include "helpers/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>

namespace zentor::test {
namespace {

// Used both to fill the served picture and to recognise it in a grab, so the two cannot drift
// apart.
const QColor iconRed(220, 30, 30);

// Allows a difference of up to 6 in each channel, so small shifts from scaling or painting pass:
// (226, 24, 36) still counts as the icon, while a red of 227 does not.
bool colorsNearIcon(const QColor& color) {
    return std::abs(color.red() - iconRed.red()) <= 6 && std::abs(color.green() - iconRed.green()) <= 6 &&
           std::abs(color.blue() - iconRed.blue()) <= 6;
}

// Encodes the picture in memory, so no image file is needed. The format has no alpha channel,
// which makes every pixel solid red. The string carries raw PNG bytes, zeros included, and is not
// text.
std::string redPng() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(iconRed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A local server with an icon, a missing one and a text; it counts the requests per path.
class IconServer {
public:
    // The handlers run long after this constructor returns, so the PNG is captured by value. The
    // routes are set before the server starts, so no request can arrive ahead of them.
    IconServer() {
        const std::string png = redPng();
        http.server().Get("/icon.png", [this, png](const httplib::Request&, httplib::Response& res) {
            ++icon;
            res.set_content(png, "image/png");
        });
        http.server().Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
            ++missing;
            res.status = 404;
        });
        http.server().Get("/text", [this](const httplib::Request&, httplib::Response& res) {
            ++text;
            res.set_content("not an image", "text/plain");
        });
        http.start();
    }
    QUrl url(const std::string& path) const { return QUrl(QString::fromStdString(http.baseUrl() + path)); }

    LocalHttpServer http;
    // Atomic because the handlers count on the server's threads while the test reads from its own.
    std::atomic<int> icon{0};
    std::atomic<int> missing{0};
    std::atomic<int> text{0};
};

class AppIconTest : public ShellTest {
protected:
    // The mask belongs to the base fixture and so exists before the loader that is given its
    // pointer. The loader is declared after the server and is therefore destroyed first.
    AppIconTest() : loader(std::make_shared<CurlTransport>(), mask.get()) {}

    IconServer server;
    AppIconLoader loader;
};

TEST_F(AppIconTest, HiddenNamesLoadNothingThenOneRequestServesEveryView) {
    const QUrl url = server.url("/icon.png");
    mask->setEnabled(true);
    AppIconView first(url, 40, nullptr, &loader);
    AppIconView second(url, 40, nullptr, &loader);
    EXPECT_EQ(loader.state(url), AppIconLoader::State::none) << "nothing starts while names are hidden";
    EXPECT_EQ(first.shownSymbol(), "");
    const QImage hidden = first.grab().toImage();
    EXPECT_FALSE(colorsNearIcon(hidden.pixelColor(20, 20)));

    // Lifting the mask is the only trigger here: both existing views must get their icon without
    // being built again or given the address anew.
    mask->setEnabled(false);
    ASSERT_TRUE(waitFor([&] { return loader.state(url) == AppIconLoader::State::loaded; }));
    EXPECT_EQ(server.icon.load(), 1);
    for (AppIconView* view : {&first, &second}) {
        EXPECT_EQ(view->shownSymbol(), "");
        EXPECT_EQ(view->property(Symbols::property).toString(), "");
        // With a side of 40, the point (20, 20) is the middle of the view, well away from the
        // rounded corners.
        const QImage shown = view->grab().toImage();
        EXPECT_TRUE(colorsNearIcon(shown.pixelColor(20, 20))) << shown.pixelColor(20, 20).name().toStdString();
        // Rounded corners: the very corner is not the icon.
        EXPECT_FALSE(colorsNearIcon(shown.pixelColor(0, 0)));
    }
    // A third view of the same address asks nothing more.
    AppIconView third(url, 28, nullptr, &loader);
    // Checked without running the event loop, so the loaded state must already be there for a view
    // that has just been made.
    EXPECT_EQ(loader.state(url), AppIconLoader::State::loaded);
    EXPECT_EQ(server.icon.load(), 1);
}

TEST_F(AppIconTest, FailuresAndRefusedAddressesShowThePlaceholder) {
    struct Case {
        QUrl url;
        // Null marks an address the loader must refuse. It also decides what acceptable() should
        // return and whether a request count is checked.
        std::atomic<int>* served;  // the path's request count, when it is fetched
    };
    const std::vector<Case> cases{
        {server.url("/missing.png"), &server.missing}, {server.url("/text"), &server.text},
        {QUrl("file:///etc/hosts"), nullptr},          {QUrl("http://example.com/icon.png"), nullptr},
        {QUrl("ftp://127.0.0.1/icon.png"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        EXPECT_EQ(AppIconLoader::acceptable(c.url), c.served != nullptr);
        AppIconView view(c.url, 40, nullptr, &loader);
        // Refused addresses, a 404 and a successful answer that is not an image all end in the
        // same failed state, so the view needs just one placeholder.
        ASSERT_TRUE(waitFor([&] { return loader.state(c.url) == AppIconLoader::State::failed; }));
        EXPECT_EQ(view.shownSymbol(), "app.dashed");
        EXPECT_EQ(view.property(Symbols::property).toString(), "app.dashed");
        if (c.served != nullptr) {
            EXPECT_EQ(c.served->load(), 1);
        }
    }
    // Without an address there is nothing to wait for, so the placeholder is expected at once.
    AppIconView none(std::nullopt, 40, nullptr, &loader);
    EXPECT_EQ(none.shownSymbol(), "app.dashed");
}

TEST_F(AppIconTest, TheSidebarPaintsTheAppsIcons) {
    storeCredentialsWithAccounts();
    const QUrl url = server.url("/icon.png");
    services.setStoreAnswer(
        "900100", "us", {{"results", {{{"trackName", "Iconic"}, {"artworkUrl100", url.toString().toStdString()}}}}});
    makeModel();
    startAndWait();
    // The icon's address reaches the sidebar through the model's metadata, so the store's answer
    // must have been taken in before a sidebar is built.
    ASSERT_TRUE(waitFor([&] { return model->metadata()->appIcons().count("900100") == 1; }));
    for (AppLook look : {AppLook::classic, AppLook::calm}) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        SidebarView sidebar(model.get(), mask.get(), nullptr, &loader);
        sidebar.setLook(look);
        sidebar.resize(260, 400);
        sidebar.show();
        // The first look waits for the download; the second finds the icon already in the shared
        // loader, which is why the count after the loop is still 1.
        ASSERT_TRUE(waitFor([&] { return loader.state(url) == AppIconLoader::State::loaded; }));
        runEventsFor(20);
        QListWidgetItem* app = nullptr;
        for (int i = 0; i < sidebar.list()->count(); ++i) {
            if (sidebar.list()->item(i)->data(SidebarView::iconUrlRole).toUrl() == url) app = sidebar.list()->item(i);
        }
        ASSERT_NE(app, nullptr);
        const int size = app->data(SidebarView::iconSizeRole).toInt();
        EXPECT_EQ(size, look == AppLook::classic ? 32 : 28);
        const QRect row = sidebar.list()->visualItemRect(app);
        const QImage shown = sidebar.list()->viewport()->grab().toImage();
        // The middle of the icon, 14 pixels in from the row's left edge plus half its size: 14 +
        // 16 = 30 in the classic look and 14 + 14 = 28 in the calm one.
        const QColor centre = shown.pixelColor(row.left() + 14 + size / 2, row.center().y());
        EXPECT_TRUE(colorsNearIcon(centre)) << centre.name().toStdString();
    }
    EXPECT_EQ(server.icon.load(), 1);
}

}  // namespace
}  // namespace zentor::test
