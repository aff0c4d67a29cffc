#include <QDir>
#include <QFileDialog>
#include <QSignalSpy>

#include "Zentor/foundation/ExportFolder.h"
#include "helpers/ScopedEnv.h"
#include "tests/app/campaigns/filters/FilterBarFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace zentor::test {
namespace {

namespace fs = std::filesystem;

// A user whose home and Documents folders lie in the test's folder, and a process started
// somewhere else entirely: the folder a dialog given only a file name would show.
class ExportFolderTest : public FilterBarFixture {
protected:
    ExportFolderTest() {
        fs::create_directories(home());
        fs::create_directories(documents());
        fs::create_directories(startedIn());
        previousWorkingFolder = fs::current_path();
        fs::current_path(startedIn());
    }
    ~ExportFolderTest() override { fs::current_path(previousWorkingFolder); }

    fs::path home() const { return dir / "home"; }
    fs::path documents() const { return home() / "Documents"; }
    fs::path startedIn() const { return dir / "started-here"; }

    static QString text(const fs::path& path) { return QString::fromStdString(path.string()); }

    // The folder the export's save dialog opens in.
    QString dialogFolder() {
        bar().beginExport();
        QFileDialog* dialog = bar().saveDialog();
        if (!dialog) return {};
        const QString folder = dialog->directory().absolutePath();
        dialog->reject();
        return folder;
    }

    void exportTo(const fs::path& file) {
        QSignalSpy written(&bar(), &FilterBar::exportWritten);
        bar().saveTo(text(file));
        ASSERT_TRUE(waitFor([&] { return written.count() == 1; }));
        ASSERT_TRUE(written.front().front().toBool());
    }

    // Set before the fixture makes anything, so every path below reads them.
    ScopedEnv homeVariable{"HOME", (dir / "home").string()};
    ScopedEnv configVariable{"XDG_CONFIG_HOME", (dir / "home" / ".config").string()};
    fs::path previousWorkingFolder;
};

TEST_F(ExportFolderTest, OpensInDocumentsThenWhereTheLastExportWent) {
    makeBar(TableKind::campaigns(), "campaigns");
    bar().setTable({DrillRow{}}, TableKind::campaigns(), "campaigns");
    EXPECT_EQ(dialogFolder(), text(documents()));

    const fs::path reports = dir / "reports";
    fs::create_directories(reports);
    exportTo(reports / "march.csv");
    EXPECT_EQ(dialogFolder(), text(reports));
    // Kept in the settings, so a later launch starts there too.
    EXPECT_EQ(ExportFolder::start(session().defaults().get()), text(reports));

    // The folder is gone: back to Documents, never the working folder.
    fs::remove_all(reports);
    EXPECT_EQ(dialogFolder(), text(documents()));
}

TEST_F(ExportFolderTest, WithoutADocumentsFolderTheHomeFolder) {
    fs::remove_all(documents());
    makeBar(TableKind::campaigns(), "campaigns");
    bar().setTable({DrillRow{}}, TableKind::campaigns(), "campaigns");
    EXPECT_EQ(dialogFolder(), text(home()));
}

TEST_F(ExportFolderTest, AFailedWriteRemembersNothing) {
    makeBar(TableKind::campaigns(), "campaigns");
    bar().setTable({DrillRow{}}, TableKind::campaigns(), "campaigns");
    QSignalSpy written(&bar(), &FilterBar::exportWritten);
    bar().saveTo(text(dir / "missing-folder" / "march.csv"));
    ASSERT_TRUE(waitFor([&] { return written.count() == 1; }));
    EXPECT_FALSE(written.front().front().toBool());
    EXPECT_FALSE(session().defaults()->value(ExportFolder::defaultsKey));
}

}  // namespace
}  // namespace zentor::test
