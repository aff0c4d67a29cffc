#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "Zentor/bids/ChangeBidSheet.h"
#include "Zentor/bids/RaiseBidsSheet.h"
#include "Zentor/creation/CreateSheet.h"
#include "Zentor/creation/CreateSheetHost.h"
#include "Zentor/creation/CreateShell.h"
#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/look/LookChoice.h"
#include "Zentor/look/LookRoot.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/rank/DailyRankSheet.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/shell/AppDetailSheets.h"
#include "Zentor/support/model/NotesModel.h"
#include "tests/app/creation/CreateFixture.h"
#include "tests/app/notes/LoadedNotes.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

class AppDetailSheetsTest : public SessionFixture {
protected:
    AppDetailSheetsTest() {
        host.resize(800, 600);
        host.show();
        sheets = new AppDetailSheets(&session(), &mask, &host, [] { return AppLook::calm; });
    }
    ~AppDetailSheetsTest() override {
        delete sheets;
        QApplication::processEvents();
    }

    QWidget host;
    AppDetailSheets* sheets = nullptr;
};

// Sheets of a host inside a window's look root, following the look as the root view
// forwards it.
struct RootedSheets {
    explicit RootedSheets(AppSession& session, NameMask& mask)
        : choice(std::make_shared<ObservableDefaults>(std::make_shared<InMemoryDefaults>())),
          content(new QWidget),
          root(&choice, content),
          sheets(&session, &mask, content, [host = content] { return LookRoot::lookOf(host); }) {
        root.show();
        QObject::connect(&choice, &LookChoice::lookChanged, &sheets, &AppDetailSheets::followLook);
    }

    LookChoice choice;
    QWidget* content;
    LookRoot root;
    AppDetailSheets sheets;
};

TEST_F(AppDetailSheetsTest, EachSheetOpensClosesAndClearsItsField) {
    struct Case {
        const char* name;
        std::function<void(AppSession&)> open;
        std::function<QDialog*(AppDetailSheets&)> sheet;
        std::function<bool(AppSession&)> fieldSet;
    };
    const std::vector<Case> cases{
        {"change bid", [](AppSession& s) { s.sheets()->setChangeBidRequest(ChangeBidRequest{}); },
         [](AppDetailSheets& h) { return h.changeBidSheet(); },
         [](AppSession& s) { return s.sheets()->changeBidRequest().has_value(); }},
        {"create", [](AppSession& s) { s.sheets()->setCreateRequest(CreateRequest{}); },
         [](AppDetailSheets& h) { return h.createSheet(); },
         [](AppSession& s) { return s.sheets()->createRequest().has_value(); }},
        {"raise with no targets", [](AppSession& s) { s.sheets()->setRaiseTargets(std::vector<KeywordRankStatus>{}); },
         [](AppDetailSheets& h) { return h.raiseBidsSheet(); },
         [](AppSession& s) { return s.sheets()->raiseTargets().has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(session());
        QPointer<QDialog> first = c.sheet(*sheets);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(first->windowModality(), Qt::WindowModal);
        first->reject();
        EXPECT_FALSE(c.fieldSet(session()));
        EXPECT_EQ(c.sheet(*sheets), nullptr);
        QApplication::processEvents();
        c.open(session());
        ASSERT_NE(c.sheet(*sheets), nullptr);
        EXPECT_NE(c.sheet(*sheets), first.data()) << "a fresh sheet";
        c.sheet(*sheets)->reject();
    }
}

TEST_F(AppDetailSheetsTest, AnotherIdentityReplacesTheSheetAndClearingTheFieldClosesIt) {
    session().sheets()->setChangeBidRequest(ChangeBidRequest{});
    QPointer<QDialog> first = sheets->changeBidSheet();
    session().sheets()->setChangeBidRequest(ChangeBidRequest{});
    ASSERT_NE(sheets->changeBidSheet(), nullptr);
    EXPECT_NE(sheets->changeBidSheet(), first.data());
    EXPECT_TRUE(session().sheets()->changeBidRequest()) << "replacing keeps the new request";
    QApplication::processEvents();
    EXPECT_TRUE(first.isNull() || !first->isVisible());

    session().sheets()->setChangeBidRequest(std::nullopt);
    EXPECT_EQ(sheets->changeBidSheet(), nullptr);
}

TEST_F(AppDetailSheetsTest, BidSheetsOpenForTheirRequestAndFollowTheWindowsLook) {
    RootedSheets window(session(), mask);
    AppDetailSheets& rooted = window.sheets;
    LookChoice& choice = window.choice;

    const std::vector<KeywordRankStatus> statuses{sessionStatus(5, "alpha", RankVerdict::behind(3))};
    session().sheets()->setChangeBidRequest(ChangeBidRequest(statuses));
    auto* change = qobject_cast<ChangeBidSheet*>(rooted.changeBidSheet());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->request().targets.size(), 1u);
    EXPECT_EQ(change->look(), AppLook::calm);
    change->setValueText(QStringLiteral("1.50"));

    session().sheets()->setRaiseTargets(statuses);
    auto* raise = qobject_cast<RaiseBidsSheet*>(rooted.raiseBidsSheet());
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise->targets().size(), 1u);

    choice.choose(AppLook::bold);
    EXPECT_EQ(change->look(), AppLook::bold);
    EXPECT_EQ(raise->look(), AppLook::bold);
    EXPECT_EQ(change->valueText(), QStringLiteral("1.50")) << "a look change keeps the sheet's state";
    choice.choose(AppLook::calm);
    EXPECT_EQ(change->look(), AppLook::calm);
    EXPECT_EQ(raise->look(), AppLook::calm);
    change->reject();
    raise->reject();
    EXPECT_FALSE(session().sheets()->changeBidRequest());
    EXPECT_FALSE(session().sheets()->raiseTargets());
    QApplication::processEvents();
}

TEST_F(AppDetailSheetsTest, DailyRankRequestOpensTheDailySheetForItsKeyword) {
    session().sheets()->setDailyRankRequest(
        DailyRankRequest{5, "alpha", {sessionStatus(5, "alpha", RankVerdict::behind(3))}});
    auto* daily = qobject_cast<DailyRankSheet*>(sheets->dailyRankSheet());
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->request().keywordId, 5);
    ASSERT_TRUE(waitFor([&] { return service->dailyCount() == 1; }));
    service->completeDaily(0, {});
    daily->accept();
    EXPECT_FALSE(session().sheets()->dailyRankRequest());
    settle();
}

TEST_F(AppDetailSheetsTest, CreateRequestsOpenTheHostOfTheirKindInTheWindowsLook) {
    RootedSheets window(session(), mask);
    AppDetailSheets& rooted = window.sheets;
    LookChoice& choice = window.choice;

    const std::pair<CreateKind, const char*> kinds[] = {{CreateKind::campaign, "newCampaignSheet"},
                                                        {CreateKind::adGroup, "newAdGroupSheet"},
                                                        {CreateKind::keywords, "addKeywordsSheet"},
                                                        {CreateKind::negatives, "addNegativesSheet"}};
    for (const auto& [kind, name] : kinds) {
        session().sheets()->setCreateRequest(CreateRequest::make(kind));
        auto* host = qobject_cast<CreateSheetHost*>(rooted.createSheet());
        ASSERT_NE(host, nullptr) << name;
        EXPECT_EQ(host->sheet()->objectName(), name);
        EXPECT_EQ(host->sheet()->shell()->look(), AppLook::calm);
        choice.choose(AppLook::bold);
        EXPECT_EQ(host->sheet()->shell()->look(), AppLook::bold);
        choice.choose(AppLook::calm);
        host->sheet()->shell()->cancelButton()->click();
        EXPECT_FALSE(session().sheets()->createRequest()) << "closing the sheet clears the request";
    }
}

// A session of an app the root model knows by name.
class SheetWindowTitlesTest : public CreateFixture {};

// Each sheet's window names what it is and the app it is for, never just the application's
// name; the app's name is masked while names are hidden, as in the main window's title.
TEST_F(SheetWindowTitlesTest, EachSheetsWindowNamesItselfAndItsApp) {
    appModel().metadata()->rememberAppName("Acme Ads", key.adamId);
    QWidget host;
    host.resize(800, 600);
    host.show();
    LoadedNotes notes{folder / "notes.json", clock.clock()};
    AppDetailSheets sheets(
        &session(), &mask, &host, [] { return AppLook::calm; }, notes.get());
    const std::vector<KeywordRankStatus> one{sessionStatus(5, "alpha", RankVerdict::behind(3))};
    const std::vector<KeywordRankStatus> two{one.front(), sessionStatus(6, "beta", RankVerdict::behind(2))};
    SheetRequests& requests = *session().sheets();

    struct Case {
        QString title;
        std::function<void()> open;
        std::function<QDialog*()> sheet;
    };
    const std::vector<Case> cases{
        {"Change bid", [&] { requests.setChangeBidRequest(ChangeBidRequest(one)); },
         [&] { return sheets.changeBidSheet(); }},
        {"Change bids", [&] { requests.setChangeBidRequest(ChangeBidRequest(two)); },
         [&] { return sheets.changeBidSheet(); }},
        {"Raise bids", [&] { requests.setRaiseTargets(one); }, [&] { return sheets.raiseBidsSheet(); }},
        {"New campaign", [&] { requests.setCreateRequest(CreateRequest::make(CreateKind::campaign)); },
         [&] { return sheets.createSheet(); }},
        {"Add negative keywords", [&] { requests.setCreateRequest(CreateRequest::make(CreateKind::negatives)); },
         [&] { return sheets.createSheet(); }},
        {"Daily Rank",
         [&] {
             requests.setDailyRankRequest(DailyRankRequest{5, "alpha", one});
         },
         [&] { return sheets.dailyRankSheet(); }},
        {"Add Note",
         [&] {
             notes->setEditing(NoteEdit{NoteKey{key.accountId, key.adamId, NoteKind::keyword, 5}, "alpha"});
         },
         [&] { return sheets.noteSheet(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        c.open();
        QPointer<QDialog> dialog = c.sheet();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), c.title + QStringLiteral(" \u2014 Acme Ads"));
        mask.setEnabled(true);
        const QString masked = QString::fromStdString(appModel().metadata()->appName(key.adamId));
        EXPECT_NE(masked, QStringLiteral("Acme Ads"));
        EXPECT_EQ(dialog->windowTitle(), c.title + QStringLiteral(" \u2014 ") + masked);
        mask.setEnabled(false);
        EXPECT_EQ(dialog->windowTitle(), c.title + QStringLiteral(" \u2014 Acme Ads"));
        dialog->reject();
        QApplication::processEvents();
    }
    // The daily sheet asked for the daily numbers once; its answer ends the load.
    if (service->dailyCount() > 0) service->completeDaily(0, {});
    settle();
}

}  // namespace
}  // namespace zentor::test
