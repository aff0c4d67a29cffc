#include "Zentor/models/AppAccounts.h"
#include "Zentor/onboarding/model/OnboardingModel.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "app/shell/ShellFixture.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace zentor::test {
namespace {

using SheetTest = OnboardingModel::Test;

class OnboardingTest : public ShellTest {
protected:
    OnboardingTest() {
        makeModel();
        services.setAccounts({{11, std::string("Acme Ads")}});
    }

    std::unique_ptr<OnboardingModel> makeSheet() {
        return std::make_unique<OnboardingModel>(model->accounts(), configDir.path());
    }

    void fillIn(OnboardingModel& sheet) {
        sheet.setClientId("SEARCHADS.client");
        sheet.setTeamId("SEARCHADS.team");
        sheet.setKeyId("key-1");
        sheet.useKey(validKey(), "key.pem");
    }

    static bool settled(const OnboardingModel& sheet) { return sheet.test().kind != SheetTest::Kind::running; }

    // A filled-in sheet whose connection test has answered.
    std::unique_ptr<OnboardingModel> testedSheet() {
        auto sheet = makeSheet();
        fillIn(*sheet);
        sheet->runTest();
        EXPECT_TRUE(waitFor([&] { return settled(*sheet); }));
        return sheet;
    }

    TempDir configDir;
};

TEST_F(OnboardingTest, EnteredCredentialsAreTrimmedIdsWithTheKeyAsHeld) {
    auto sheet = makeSheet();
    const std::string keyWithSpace = "\n" + validKey() + "  \n";
    sheet->useKey(keyWithSpace, "padded.pem");
    EXPECT_EQ(sheet->privateKeyPEM(), keyWithSpace) << "the key is stored exactly as given";
    EXPECT_EQ(sheet->keyStatus(), "padded.pem (EC P-256 key loaded)");

    struct Case {
        std::string clientId, teamId, keyId;
        bool complete;
    };
    const std::vector<Case> cases{
        {"  SEARCHADS.a \n", "\tteam ", " key\n", true},
        {"   ", "team", "key", false},
        {"client", "\n", "key", false},
        {"client", "team", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientId + "|" + c.teamId + "|" + c.keyId);
        sheet->setClientId(c.clientId);
        sheet->setTeamId(c.teamId);
        sheet->setKeyId(c.keyId);
        const std::optional<Credentials> entered = sheet->credentials();
        ASSERT_EQ(entered.has_value(), c.complete);
        EXPECT_EQ(sheet->canTest(), c.complete);
        EXPECT_EQ(sheet->clientId(), c.clientId) << "the typed text itself is never rewritten";
        if (!entered) continue;
        EXPECT_EQ(entered->clientId, "SEARCHADS.a");
        EXPECT_EQ(entered->teamId, "team");
        EXPECT_EQ(entered->keyId, "key");
        EXPECT_EQ(entered->privateKeyPEM, keyWithSpace);
        EXPECT_FALSE(entered->adAccountId.has_value());
    }
}

TEST_F(OnboardingTest, KeySourcesSetTheStatusAndRejectedTextsClearTheKey) {
    auto sheet = makeSheet();
    EXPECT_EQ(sheet->keyStatus(), "No key loaded");
    sheet->pasteKey(validKey());
    EXPECT_EQ(sheet->keyStatus(), "Pasted key (EC P-256 key loaded)");
    EXPECT_EQ(sheet->privateKeyPEM(), validKey());

    // No text on the clipboard only says so and keeps the key.
    for (const std::optional<std::string>& nothing : {std::optional<std::string>(), std::optional<std::string>("")}) {
        sheet->pasteKey(nothing);
        EXPECT_EQ(sheet->keyStatus(), "The clipboard has no text");
        EXPECT_EQ(sheet->privateKeyPEM(), validKey());
    }
    // White space is text, and not a key: the key is cleared.
    sheet->pasteKey("   ");
    EXPECT_EQ(sheet->keyStatus(), "That is not a valid EC P-256 private key");
    EXPECT_TRUE(sheet->privateKeyPEM().empty());

    // A file that is not UTF-8 text keeps the current key; a key file is used with its name.
    sheet->useKey(validKey(), "first.pem");
    std::ofstream(configDir / "binary.pem", std::ios::binary) << std::string("\xff\xfe\x00\x81", 4);
    sheet->readKeyFile(configDir / "binary.pem");
    ASSERT_TRUE(waitFor([&] { return sheet->keyStatus() == "Could not read that file"; }));
    EXPECT_EQ(sheet->privateKeyPEM(), validKey());
    std::ofstream(configDir / "AuthKey_ABC.pem") << validKey();
    sheet->readKeyFile(configDir / "AuthKey_ABC.pem");
    ASSERT_TRUE(waitFor([&] { return sheet->keyStatus() == "AuthKey_ABC.pem (EC P-256 key loaded)"; }));
}

TEST_F(OnboardingTest, CreateModeMakesOnePairAndKeepsIt) {
    auto sheet = makeSheet();
    EXPECT_FALSE(sheet->generated());
    sheet->setMode(OnboardingModel::Mode::create);
    ASSERT_TRUE(sheet->generated());
    const GeneratedKeyPair first = *sheet->generated();
    EXPECT_EQ(sheet->privateKeyPEM(), first.privateKeyPEM);
    EXPECT_NE(first.publicKeyPEM.find("BEGIN PUBLIC KEY"), std::string::npos);

    sheet->setMode(OnboardingModel::Mode::importKey);
    EXPECT_EQ(sheet->privateKeyPEM(), first.privateKeyPEM) << "switching back keeps the generated key";
    sheet->pasteKey(validKey());
    sheet->setMode(OnboardingModel::Mode::create);
    EXPECT_EQ(*sheet->generated(), first) << "the pair is made once";
    EXPECT_EQ(sheet->privateKeyPEM(), validKey()) << "and the key field is not reassigned";

    sheet->generateKey();
    EXPECT_NE(sheet->generated()->privateKeyPEM, first.privateKeyPEM);
    EXPECT_EQ(sheet->privateKeyPEM(), sheet->generated()->privateKeyPEM);
}

TEST_F(OnboardingTest, TestThenSaveConnectsAndClosesWithTheKeyForgotten) {
    auto sheet = makeSheet();
    fillIn(*sheet);
    EXPECT_FALSE(sheet->canSave()) << "nothing tested yet";
    sheet->runTest();
    EXPECT_EQ(sheet->test().kind, SheetTest::Kind::running);
    EXPECT_FALSE(sheet->canTest()) << "one test at a time";
    ASSERT_TRUE(waitFor([&] { return settled(*sheet); }));
    EXPECT_EQ(sheet->test(), SheetTest::ok("Connected. 1 ad account: Acme Ads"));
    ASSERT_TRUE(sheet->canSave());

    SignalLog finished(sheet.get(), &OnboardingModel::finished);
    sheet->save();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    ASSERT_TRUE(store->stored());
    EXPECT_EQ(store->stored()->clientId, "SEARCHADS.client");
    EXPECT_EQ(store->stored()->privateKeyPEM, validKey());
    EXPECT_TRUE(sheet->privateKeyPEM().empty());
    EXPECT_TRUE(model->accounts()->hasCredentials());
}

// A successful test speaks only for the values it tested. Editing any id or the key afterwards
// must take the green result away, or "Save and continue" would store credentials nobody tested.
TEST_F(OnboardingTest, EditingAnyIdOrTheKeyAfterASuccessfulTestClearsTheResult) {
    struct Edit {
        const char* what;
        std::function<void(OnboardingModel&)> apply;
    };
    const std::vector<Edit> edits{
        {"client id", [](OnboardingModel& s) { s.setClientId("SEARCHADS.other"); }},
        {"team id", [](OnboardingModel& s) { s.setTeamId("SEARCHADS.team2"); }},
        {"key id", [](OnboardingModel& s) { s.setKeyId("key-2"); }},
        {"pasted key", [](OnboardingModel& s) { s.pasteKey(GeneratedKeyPair::generate().privateKeyPEM); }},
        {"generated key", [](OnboardingModel& s) { s.generateKey(); }},
        {"rejected key", [](OnboardingModel& s) { s.pasteKey("not a key"); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        auto sheet = testedSheet();
        ASSERT_EQ(sheet->test().kind, SheetTest::Kind::ok);

        edit.apply(*sheet);
        EXPECT_EQ(sheet->test(), SheetTest::idle());
        EXPECT_FALSE(sheet->canSave());
        sheet->save();  // the button is disabled; even a direct call must not store untested values
        EXPECT_FALSE(sheet->saving());
    }
    EXPECT_FALSE(store->stored()) << "nothing untested was saved";
}

TEST_F(OnboardingTest, ATestAnsweringAfterAnEditIsDropped) {
    Gate gate;
    services.setACLAnswer([&gate] {
        gate.wait();
        return jsonAnswer(200, {{"result", {{"acls", {{{"adAccount", {{"id", 11}, {"name", "Acme Ads"}}}}}}}}});
    });
    auto sheet = makeSheet();
    fillIn(*sheet);
    sheet->runTest();
    ASSERT_TRUE(waitFor([&] { return gate.waiting() > 0; }));
    sheet->setKeyId("edited-while-testing");
    EXPECT_EQ(sheet->test(), SheetTest::idle());
    EXPECT_TRUE(sheet->canTest()) << "the edited values can be tested at once";
    gate.open();
    runEventsFor(100);
    pool.waitForDone();
    runEventsFor(50);
    EXPECT_EQ(sheet->test(), SheetTest::idle()) << "the old answer does not turn the edited values green";
    EXPECT_FALSE(sheet->canSave());
}

TEST_F(OnboardingTest, AFailedTestShowsItsSentenceAndBlocksTheSave) {
    services.setACLAnswer([] { return apiError(401, "invalid_client"); });
    auto sheet = makeSheet();
    fillIn(*sheet);
    sheet->runTest();
    ASSERT_TRUE(waitFor([&] { return settled(*sheet); }));
    EXPECT_EQ(sheet->test().kind, SheetTest::Kind::failed);
    EXPECT_FALSE(sheet->test().text.empty());
    EXPECT_FALSE(sheet->canSave());
}

// A save fails for reasons outside the sheet (no password manager running, a locked keyring):
// the tested credentials stay savable, so the user fixes the cause and saves again.
TEST_F(OnboardingTest, AFailedSaveSaysWhyAndLeavesSaveForAnotherTry) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::string sentence;
    };
    const std::vector<Case> cases{
        {"no Secret Service", [] { throw KeychainLockedError(KeychainStatus::notAvailable); },
         "No password manager is running. Vantiro keeps your key in the desktop's keyring: start GNOME Keyring or "
         "KWallet and try again."},
        {"locked", [] { throw KeychainLockedError(KeychainStatus::interactionNotAllowed); },
         KeychainLockedError::userMessage()},
        {"other", [] { throw Error("The keychain refused the item."); }, "The keychain refused the item."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = testedSheet();
        store->setBeforeSave(c.fail);
        ASSERT_TRUE(sheet->canSave());
        sheet->save();
        ASSERT_TRUE(waitFor([&] { return !sheet->saving(); }));
        EXPECT_EQ(sheet->saveFailure(), c.sentence);
        EXPECT_EQ(sheet->test().kind, SheetTest::Kind::ok) << "the connection test still holds";
        EXPECT_TRUE(sheet->canSave());
        EXPECT_FALSE(model->accounts()->hasCredentials());

        // An edit takes the tested state and the failure away together.
        sheet->setKeyId("key-2");
        EXPECT_FALSE(sheet->saveFailure());
        EXPECT_FALSE(sheet->canSave());
    }

    // The cause fixed, the same credentials save.
    auto sheet = testedSheet();
    store->setBeforeSave([] { throw KeychainLockedError(KeychainStatus::notAvailable); });
    sheet->save();
    ASSERT_TRUE(waitFor([&] { return !sheet->saving(); }));
    ASSERT_TRUE(sheet->saveFailure());
    store->setBeforeSave([] {});
    bool finished = false;
    QObject::connect(sheet.get(), &OnboardingModel::finished, [&] { finished = true; });
    sheet->save();
    ASSERT_TRUE(waitFor([&] { return finished; }));
    EXPECT_FALSE(sheet->saveFailure());
    EXPECT_TRUE(model->accounts()->hasCredentials());
}

TEST_F(OnboardingTest, DeveloperImportTestsAndSavesWhatTheConfigurationFolderHolds) {
    auto sheet = makeSheet();
    sheet->checkDevImport();
    EXPECT_FALSE(sheet->devImportAvailable());

    // A folder without the key file: the credential error's sentence, nothing saved.
    std::ofstream(configDir / "credentials.json")
        << R"({"clientId": "SEARCHADS.cfg", "teamId": "SEARCHADS.cfgteam", "keyId": "cfgkey", "adAccountId": 77})";
    sheet->checkDevImport();
    EXPECT_TRUE(sheet->devImportAvailable());
    sheet->importFromConfig();
    ASSERT_TRUE(waitFor([&] { return sheet->test().kind == SheetTest::Kind::failed; }));
    EXPECT_NE(sheet->test().text.find("private-key.pem"), std::string::npos) << sheet->test().text;

    std::ofstream(configDir / "private-key.pem") << validKey();
    SignalLog finished(sheet.get(), &OnboardingModel::finished);
    sheet->importFromConfig();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(sheet->clientId(), "SEARCHADS.cfg");
    EXPECT_EQ(sheet->keyStatus(), "~/.config/zentor/private-key.pem (EC P-256 key loaded)");
    ASSERT_TRUE(store->stored());
    EXPECT_EQ(store->stored()->keyId, "cfgkey");
    EXPECT_FALSE(store->stored()->adAccountId) << "the fields are saved, not the file's account id";
}

}  // namespace
}  // namespace zentor::test
