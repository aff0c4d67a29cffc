// support-sim: a stand-in for the support service on 127.0.0.1 until SIGINT or SIGTERM.
#include "tools/common/ServeUntilSignal.h"
#include "tools/support-sim/SupportSimServer.h"

int main(int argc, char** argv) {
    using namespace zentor::supportsim;
    return zentor::tools::serveUntilSignal<SupportSimServer>("support-sim", argc, argv, parseOptions, usageText);
}
