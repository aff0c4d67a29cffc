#include <QApplication>
#include <QStringList>
#include <QStyle>
#include <QTimer>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/look/AppLook.h"
#include "Zentor/look/LegibleStyle.h"
#include "Zentor/look/LookChoice.h"
#include "Zentor/models/AppIconLoader.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/shell/AppIdentity.h"
#include "Zentor/shell/CommandLine.h"
#include "Zentor/shell/DataMigrations.h"
#include "Zentor/shell/DemoReport.h"
#include "Zentor/shell/DisplayGuard.h"
#include "Zentor/shell/MainWindow.h"
#include "Zentor/shell/SingleInstance.h"
#include "Zentor/shell/UpdateController.h"
#include "Zentor/support/model/NotesModel.h"
#include "Zentor/support/model/SupportModel.h"
#include "ZentorCore/api/KeychainCredentialStore.h"
#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/LaunchOptions.h"
#include "ZentorCore/support/CrashHandler.h"
#include "ZentorCore/support/CrashReportScanner.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace {

QStringList argumentList(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// --help, --version and a mistyped option are answered here, before the application object
// exists: that one needs a display, and these must work on a plain terminal. Nothing is read
// or written, and no window opens.
std::optional<int> answerCommandLine(const QStringList& arguments, const zentor::BundleInfo& bundle) {
    using zentor::CommandLineRequest;
    const CommandLineRequest request = zentor::CommandLine::read(arguments, bundle);
    if (request.action == CommandLineRequest::Action::run) return std::nullopt;
    std::FILE* stream = request.action == CommandLineRequest::Action::fail ? stderr : stdout;
    std::fputs(request.text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return request.exitCode;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace zentor;

    const BundleInfo bundle = BundleInfo::current();
    const QStringList arguments = argumentList(argc, argv);
    if (const std::optional<int> status = answerCommandLine(arguments, bundle)) return *status;

    // Before anything else is set up, so that a crash anywhere after this leaves a report for
    // the next launch.
    CrashHandler::install(CrashReportScanner::defaultDirectory(), bundle.displayName, bundle.identifier);

    // libcurl must be set up once before any thread can use it.
    curlGlobalInit();

    // Without a display the launch ends here with one line, not as a crash.
    auto displayGuard = std::make_unique<DisplayGuard>(CommandLine::programName(arguments).toStdString());
    QApplication app(argc, argv);
    displayGuard.reset();
    AppIdentity::apply(bundle);
    // The desktop's style, kept readable on palettes it was not drawn for.
    QApplication::setStyle(new LegibleStyle(QApplication::style()->name()));

    // A second copy would write the same settings file as the running one: this launch brings
    // that one's window to the front instead, before it reads or writes anything.
    SingleInstance instance(bundle.identifier);
    if (instance.claim() == SingleInstance::Role::secondary) return 0;

    // 1. The update controller, the name mask and the support model, and the settings store
    //    the look is chosen in.
    const std::shared_ptr<ObservableDefaults> defaults = ObservableDefaults::standard();
    UpdateController updates(defaults, std::make_shared<CurlTransport>(), bundle);
    // These live until the process ends (never deleted), so that a save or send scheduled
    // late never meets a destroyed object; notes still being written are finished at quit.
    auto* mask = new NameMask(defaults, LaunchOptions::current());
    auto* support = new SupportModel();
    auto* notes = new NotesModel(NotesModelDependencies::live());
    QObject::connect(&app, &QCoreApplication::aboutToQuit, notes, [notes] { notes->flush(); });

    // 2. The version of the saved data; every outcome is only logged.
    runDataMigrations(*defaults);

    // 3. "-zentorLook calm|bold" becomes the stored choice before any window reads it.
    AppLooks::applyLookLaunchArgument(*defaults, processArguments());
    LookChoice look(defaults);

    // 4. The keychain store of the credentials; building it touches neither keychain nor file.
    const std::string service =
        bundle.identifier.empty() ? std::string(KeychainCredentialStore::defaultService) : bundle.identifier;
    auto store = std::make_shared<KeychainCredentialStore>(service, KeychainCredentialStore::defaultAccount);

    // 5. The root model; the window's root view starts it when it is shown.
    // The apps' icons, loaded once per address for every view that shows one.
    AppIconLoader icons(std::make_shared<CurlTransport>(), mask);
    AppModel model(AppModelDependencies::live(store, mask, notes, &icons));

    // 6. The scan for this application's own crash reports; it returns at once and waits,
    //    reads and sends on the support model's workers.
    support->scanCrashReports();

    // A run of scripts/demo: shows the first app and announces what it loads.
    std::unique_ptr<DemoReport> demo;
    if (DemoReport::requested(processEnvironment())) demo = std::make_unique<DemoReport>(&model);

    MainWindow window(&model, mask, &look, &updates, support);
    QObject::connect(&instance, &SingleInstance::showRequested, &window, &MainWindow::bringToFront);
    window.show();
    updates.startAutomaticChecks();
    // The platform and style plugins load as the window first shows, image and icon plugins
    // when first needed: a report should name them too.
    QTimer::singleShot(0, [] { CrashHandler::noteLoadedModules(); });
    QTimer::singleShot(std::chrono::seconds(10), [] { CrashHandler::noteLoadedModules(); });
    const int status = QApplication::exec();
    // The settings are written in the background; what is still pending is written now.
    defaults->flush();
    return status;
}
