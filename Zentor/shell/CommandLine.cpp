#include "Zentor/shell/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

namespace zentor::CommandLine {

namespace {

// What the parser itself shows under "Options:"; the launch switches it does not parse are
// described after it.
const char* const description =
    "Shows where your App Store apps rank in Apple Ads search results, and helps you raise the bids\n"
    "of keywords where they are behind.";

const char* const launchSwitches =
    "\n"
    "Launch switches (one dash; they override settings for this run):\n"
    "  -zentorHideNames [yes|no]    Start with Hide Names on; \"no\", \"false\" or \"0\"\n"
    "                               after it leave it off.\n"
    "  -zentorLook calm|bold        Show the calm or the bold look, and keep that\n"
    "                               choice.\n"
    "  -<setting> <value>           Use this value for a setting during this run only.\n"
    "\n"
    "Environment:\n"
    "  ZENTOR_DRYRUN=1              Start in test mode: bid changes and new campaigns\n"
    "                               are simulated and nothing is sent to Apple.\n"
    "  ZENTOR_CONFIG_DIR=<folder>   Where onboarding looks for credentials.json and\n"
    "                               private-key.pem (else ~/.config/zentor).\n"
    "  ZENTOR_TIMING=1              Write timing lines of the loads to standard error.\n";

struct Options {
    QCommandLineOption help;
    QCommandLineOption version;
};

Options configure(QCommandLineParser& parser) {
    parser.setApplicationDescription(QString::fromLatin1(description));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // Our own rather than Qt's built-in ones, which would also offer a --help-all for Qt's
    // options and print and exit by themselves.
    Options options{
        QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")),
        QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                           QStringLiteral("Show the version and exit."))};
    parser.addOption(options.help);
    parser.addOption(options.version);
    return options;
}

bool isParserOption(const QString& argument) {
    if (argument.startsWith(QStringLiteral("--"))) return true;
    // One letter after a single dash: -h, -v and any mistyped letter.
    return argument.size() == 2 && argument.front() == QLatin1Char('-');
}

bool isLaunchArgument(const QString& argument) {
    return argument.size() > 2 && argument.front() == QLatin1Char('-') && !argument.startsWith(QStringLiteral("--"));
}

}  // namespace

std::string versionLine(const BundleInfo& bundle) {
    const std::string name = bundle.displayName.empty() ? std::string("App") : bundle.displayName;
    return name + " " + bundle.version + " (" + bundle.build + ")";
}

QStringList parserArguments(const QStringList& arguments) {
    QStringList kept;
    if (arguments.isEmpty()) return kept;
    kept << arguments.front();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (isLaunchArgument(argument)) {
            // "-key value" as the settings read it; a word before another option, or at the
            // end, stands alone (as "-zentorHideNames" may). An option with two dashes is
            // never taken as a value, so "-zentorHideNames --help" still shows the help.
            const bool hasValue = i + 1 < arguments.size() && !arguments[i + 1].startsWith(QStringLiteral("--"));
            if (hasValue) ++i;
            continue;
        }
        if (isParserOption(argument)) kept << argument;
    }
    return kept;
}

QString helpText(const QString& programName) {
    QCommandLineParser parser;
    configure(parser);
    QString text = parser.helpText();
    // The parser names the running process's executable (or a placeholder before there is an
    // application object); the help names the program as it was started.
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    text = QStringLiteral("Usage: ") + programName + QStringLiteral(" [options]") +
           (lineEnd < 0 ? QString() : text.mid(lineEnd));
    return text + QString::fromLatin1(launchSwitches);
}

QString programName(const QStringList& arguments) {
    return arguments.isEmpty() ? QStringLiteral("vantiro") : QFileInfo(arguments.front()).fileName();
}

CommandLineRequest read(const QStringList& arguments, const BundleInfo& bundle) {
    const QString program = programName(arguments);
    QCommandLineParser parser;
    const Options options = configure(parser);
    CommandLineRequest request;
    if (!parser.parse(parserArguments(arguments))) {
        request.action = CommandLineRequest::Action::fail;
        request.exitCode = usageErrorExitCode;
        request.text = program + QStringLiteral(": ") + parser.errorText() + QStringLiteral("\n\n") + helpText(program);
        return request;
    }
    if (parser.isSet(options.help)) {
        request.action = CommandLineRequest::Action::printHelp;
        request.text = helpText(program);
    } else if (parser.isSet(options.version)) {
        request.action = CommandLineRequest::Action::printVersion;
        request.text = QString::fromStdString(versionLine(bundle)) + QLatin1Char('\n');
    }
    return request;
}

}  // namespace zentor::CommandLine
