#include "TestKeys.h"
#include "ZentorCore/api/Credentials.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "helpers/ScopedEnv.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zentor {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

unsigned modeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// ---- CredentialError ----

TEST(CredentialError, DescribesEachCase) {
    const std::string& setup = CredentialError::setupInstructions();
    EXPECT_EQ(CredentialError::missingFile("/x/credentials.json").description(),
              "Credentials file not found: /x/credentials.json\n\n" + setup);
    EXPECT_EQ(CredentialError::invalidFile("what").description(), "Credentials problem: what\n\n" + setup);
    EXPECT_EQ(CredentialError::badKey("not valid PEM").description(), "Private key problem: not valid PEM");
    EXPECT_EQ(CredentialError::notStored().description(), "No credentials are saved in the keyring yet.");
    EXPECT_EQ(CredentialError::notStored().kind(), CredentialError::Kind::notStored);
}

TEST(CredentialError, SetupInstructionsAreElevenAlignedLines) {
    const std::vector<std::string> lines = linesOf(CredentialError::setupInstructions());
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_NE(CredentialError::setupInstructions().back(), '\n');
    EXPECT_EQ(lines[0], "Vantiro needs Apple Ads API credentials. Create two files in ~/.config/zentor/ :");
    EXPECT_TRUE(lines[1].empty());
    EXPECT_TRUE(lines[5].empty());
    // The file names start at column 2, the texts behind them at column 21.
    EXPECT_EQ(lines[2].find("credentials.json"), 2u);
    EXPECT_EQ(lines[2].find('{'), 21u);
    EXPECT_EQ(lines[2].substr(21),
              "{\"clientId\": \"SEARCHADS.\xE2\x80\xA6\", \"teamId\": \"SEARCHADS.\xE2\x80\xA6\", \"keyId\": "
              "\"\xE2\x80\xA6\", \"adAccountId\": 123456789}");
    EXPECT_EQ(lines[3], std::string(21, ' ') + "(adAccountId is optional)");
    EXPECT_EQ(lines[4].find("private-key.pem"), 2u);
    EXPECT_EQ(lines[4].find("the EC"), 21u);
    EXPECT_EQ(lines[8], "  openssl ecparam -genkey -name prime256v1 -noout -out private-key.pem");
    EXPECT_EQ(lines[10], "Paste public-key.pem into Account Settings > API. Keep private-key.pem private.");
}

// ---- the configuration folder ----

TEST(FileCredentialStore, DefaultDirectoryFollowsTheEnvironment) {
    TempDir home;
    {
        ScopedEnv homeVariable("HOME", home.path().string());
        ScopedEnv config("ZENTOR_CONFIG_DIR", "");
        EXPECT_EQ(FileCredentialStore::defaultDirectory(), home.path() / ".config" / "zentor");
        EXPECT_EQ(JSONFileCredentialStore::defaultURL(),
                  home.path() / ".config" / "zentor" / "app-debug-credentials.json");
    }
    {
        ScopedEnv homeVariable("HOME", home.path().string());
        ScopedEnv config("ZENTOR_CONFIG_DIR", "/somewhere/else");
        EXPECT_EQ(FileCredentialStore::defaultDirectory(), fs::path("/somewhere/else"));
    }
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    for (std::optional<std::string> value : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        SCOPED_TRACE(value ? "HOME empty" : "HOME unset");
        ScopedEnv homeVariable("HOME", value);
        ScopedEnv config("ZENTOR_CONFIG_DIR", std::nullopt);
        EXPECT_EQ(FileCredentialStore::defaultDirectory(), fs::path(entry->pw_dir) / ".config" / "zentor");
    }
}

class ConfigFolderTest : public ::testing::Test {
protected:
    void put(const std::string& name, const std::string& contents) { writeFile(folder.path() / name, contents); }
    // Loads and expects a CredentialError; returns it.
    std::optional<CredentialError> loadError() {
        try {
            FileCredentialStore(folder.path()).load();
        } catch (const CredentialError& error) {
            return error;
        }
        return std::nullopt;
    }
    TempDir folder;
};

TEST_F(ConfigFolderTest, NamesTheFirstMissingFile) {
    auto error = loadError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), CredentialError::Kind::missingFile);
    EXPECT_EQ(error->detail(), (folder.path() / "credentials.json").string());

    put("private-key.pem", testkeys::p256Sec1);
    error = loadError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->detail(), (folder.path() / "credentials.json").string());

    fs::remove(folder.path() / "private-key.pem");
    put("credentials.json", "not even JSON");
    error = loadError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), CredentialError::Kind::missingFile);
    EXPECT_EQ(error->detail(), (folder.path() / "private-key.pem").string());
}

TEST_F(ConfigFolderTest, RefusesFilesThatAreNotTheExpectedJSON) {
    put("private-key.pem", testkeys::p256Sec1);
    const std::vector<std::string> files = {
        "not even JSON",
        R"({"clientId": 5, "teamId": "t", "keyId": "k"})",
        R"(["clientId"])",
        R"({"clientId": "c", "teamId": ["t"], "keyId": "k"})",
        "",
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        put("credentials.json", file);
        auto error = loadError();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), CredentialError::Kind::invalidFile);
        EXPECT_EQ(error->detail(), "credentials.json is not valid JSON");
        EXPECT_EQ(readFile(folder.path() / "credentials.json"), file) << "the file was changed";
    }
    fs::remove(folder.path() / "credentials.json");
    fs::create_directory(folder.path() / "credentials.json");
    auto error = loadError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->detail(), "credentials.json is not valid JSON");
}

TEST_F(ConfigFolderTest, ListsTheIdsThatAreMissingOrEmpty) {
    put("private-key.pem", testkeys::p256Sec1);
    struct Case {
        std::string file;
        std::string missing;
    };
    const std::vector<Case> cases = {
        {R"({"clientId": "", "teamId": "t"})", "clientId, keyId"},
        {R"({})", "clientId, teamId, keyId"},
        {R"({"clientId": "c", "teamId": null, "keyId": "k"})", "teamId"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.file);
        put("credentials.json", testCase.file);
        auto error = loadError();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->description(), "Credentials problem: credentials.json is missing: " + testCase.missing +
                                            "\n\n" + CredentialError::setupInstructions());
    }
    put("credentials.json", R"({"clientId": " ", "teamId": "t", "keyId": "k"})");
    EXPECT_EQ(FileCredentialStore(folder.path()).load().clientId, " ");
}

TEST_F(ConfigFolderTest, ReadsTheAccountIdLeniently) {
    put("private-key.pem", testkeys::p256Sec1);
    struct Case {
        std::string value;
        std::optional<std::int64_t> account;
    };
    const std::vector<Case> cases = {
        {"123", 123},
        {"\"123\"", 123},
        {"\"+123\"", 123},
        {"\"-7\"", -7},
        {"123.0", 123},
        {"\" 123\"", std::nullopt},
        {"\"12a3\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"1.5", std::nullopt},
        {"\"\"", std::nullopt},
        {"\"99999999999999999999\"", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.value);
        put("credentials.json",
            R"({"clientId": "c", "teamId": "t", "keyId": "k", "extra": 1, "adAccountId": )" + testCase.value + "}");
        EXPECT_EQ(FileCredentialStore(folder.path()).load().adAccountId, testCase.account);
    }
}

TEST_F(ConfigFolderTest, ReturnsTheKeyTextByteForByte) {
    const std::string key = std::string(testkeys::p256Sec1) + "\n";
    put("private-key.pem", key);
    put("credentials.json", R"({"clientId": "c", "teamId": "t", "keyId": "k", "adAccountId": 5})");
    Credentials loaded = FileCredentialStore(folder.path()).load();
    EXPECT_TRUE(loaded == (Credentials{"c", "t", "k", key, 5})) << "loaded credentials differ";

    put("private-key.pem", "\xFF\xFE not text");
    EXPECT_THROW(FileCredentialStore(folder.path()).load(), FileError);
}

// ---- the writable JSON file ----

class JSONFileStoreTest : public ::testing::Test {
protected:
    TempDir root;
    fs::path url = root.path() / "a" / "b" / "app-debug-credentials.json";
    JSONFileCredentialStore store{url};
};

TEST_F(JSONFileStoreTest, SavesPrivatelyAndReadsBack) {
    Credentials withAccount{"c", "t", "k", testkeys::p256Sec1, 77};
    Credentials withoutAccount{"c", "t", "k", testkeys::p256Pkcs8, std::nullopt};

    store.save(withoutAccount);
    EXPECT_EQ(modeOf(url), 0600u);
    EXPECT_EQ(modeOf(url.parent_path()), 0700u);
    EXPECT_EQ(modeOf(url.parent_path().parent_path()), 0700u);
    EXPECT_EQ(readFile(url).find("adAccountId"), std::string::npos);
    EXPECT_EQ(readFile(url).find('\n'), std::string::npos) << "not compact";
    EXPECT_TRUE(store.load() == withoutAccount) << "loaded credentials differ";

    store.save(withAccount);
    EXPECT_TRUE(store.load() == withAccount) << "loaded credentials differ";
    EXPECT_EQ(modeOf(url), 0600u);
}

TEST_F(JSONFileStoreTest, ReplacesAPublicFileWithAPrivateOne) {
    fs::create_directories(url.parent_path());
    writeFile(url, R"({"clientId":"c","teamId":"t","keyId":"k","privateKeyPEM":"old"})");
    ::chmod(url.c_str(), 0644);
    const mode_t oldMask = ::umask(0);
    store.save(Credentials{"c", "t", "k", "new", std::nullopt});
    ::umask(oldMask);
    EXPECT_EQ(modeOf(url), 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(url.parent_path()), fs::directory_iterator()), 1)
        << "something besides the file was left in the folder";
}

// Watches a folder and notes the mode of every file the moment it is created there. A key
// file that is written first and narrowed to 0600 afterwards shows up here as readable.
class CreationWatcher {
public:
    explicit CreationWatcher(fs::path folder) : folder_(std::move(folder)) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(fd_, folder_.c_str(), IN_CREATE);
        thread_ = std::thread([this] { run(); });
    }
    ~CreationWatcher() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::vector<unsigned> modes() {
        std::lock_guard lock(mutex_);
        return modes_;
    }

private:
    void run() {
        alignas(inotify_event) char buffer[4096];
        while (!stop_) {
            pollfd entry{fd_, POLLIN, 0};
            if (::poll(&entry, 1, 10) <= 0) continue;
            ssize_t length = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                auto* event = reinterpret_cast<inotify_event*>(buffer + at);
                if (event->len > 0) {
                    struct stat info {};
                    if (::stat((folder_ / event->name).c_str(), &info) == 0) {
                        std::lock_guard lock(mutex_);
                        modes_.push_back(info.st_mode & 0777);
                    }
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    fs::path folder_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<unsigned> modes_;
};

TEST_F(JSONFileStoreTest, TheKeyFileIsNeverReadableByOthersWhileItIsWritten) {
    fs::create_directories(url.parent_path());
    const mode_t oldMask = ::umask(0);
    {
        CreationWatcher watcher(url.parent_path());
        for (int i = 0; i < 20; ++i) store.save(Credentials{"c", "t", "k", testkeys::p256Sec1, i});
        for (unsigned mode : watcher.modes()) EXPECT_EQ(mode, 0600u) << "a file was created readable by others";
    }
    ::umask(oldMask);
}

TEST_F(JSONFileStoreTest, MissingMalformedAndRemovedFiles) {
    try {
        store.load();
        ADD_FAILURE() << "loaded";
    } catch (const CredentialError& error) {
        EXPECT_EQ(error.kind(), CredentialError::Kind::notStored);
    }
    EXPECT_NO_THROW(store.remove());

    fs::create_directories(url.parent_path());
    for (const std::string& file : {std::string("garbage"), std::string(R"({"clientId":"c","teamId":"t","keyId":"k"})"),
                                    std::string(R"({"clientId":"c","teamId":"t","keyId":"k","privateKeyPEM":"p",)"
                                                R"("adAccountId":"5"})")}) {
        SCOPED_TRACE(file);
        writeFile(url, file);
        try {
            store.load();
            ADD_FAILURE() << "loaded";
        } catch (const CredentialError& error) {
            EXPECT_EQ(error.kind(), CredentialError::Kind::invalidFile);
            EXPECT_EQ(error.detail(), "app-debug-credentials.json is not valid JSON");
        }
        EXPECT_EQ(readFile(url), file) << "the file was changed";
    }

    store.remove();
    EXPECT_FALSE(fs::exists(url));
}

TEST_F(JSONFileStoreTest, AnUnreadableFileIsMovedAsideBeforeASave) {
    fs::create_directories(url.parent_path());
    writeFile(url, "garbage that might be worth keeping");
    store.save(Credentials{"c", "t", "k", "p", std::nullopt});
    EXPECT_TRUE(store.load() == (Credentials{"c", "t", "k", "p", std::nullopt}));
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(url.parent_path())) {
        if (entry.path().filename().string().rfind("app-debug-credentials.json.unreadable-", 0) == 0) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), "garbage that might be worth keeping");
}

}  // namespace
}  // namespace zentor
