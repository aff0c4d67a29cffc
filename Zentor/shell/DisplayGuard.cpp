#include "Zentor/shell/DisplayGuard.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zentor {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// The handler is a plain function: what it needs lives here while a guard exists.
struct GuardState {
    std::string program;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};
GuardState* state = nullptr;

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // What Qt says about its platform plugins means nothing to the user; the line does.
        const std::string line = DisplayGuard::noDisplayLine(state->program);
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(DisplayGuard::noDisplayExitCode);
    }
    state->held.push_back(
        {type, context.file, context.line, context.function, context.category ? context.category : "", text});
}

}  // namespace

DisplayGuard::DisplayGuard(std::string program) {
    state = new GuardState{std::move(program), nullptr, {}};
    state->previous = qInstallMessageHandler(&holdOrEnd);
}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(state->previous);
    const std::vector<HeldMessage> held = std::move(state->held);
    delete state;
    state = nullptr;
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.file.isEmpty() ? nullptr : message.file.constData(), message.line,
                                         message.function.isEmpty() ? nullptr : message.function.constData(),
                                         message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

std::string DisplayGuard::noDisplayLine(const std::string& program) {
    return program + ": No display was found. Start Vantiro from a desktop session (DISPLAY or WAYLAND_DISPLAY).\n";
}

}  // namespace zentor
