// rc-sim: a local RevenueCat stand-in for end-to-end runs, on 127.0.0.1 until SIGINT or SIGTERM.
#include "tools/common/ServeUntilSignal.h"
#include "tools/rc-sim/RcSimServer.h"

int main(int argc, char** argv) {
    using namespace zentor::rcsim;
    return zentor::tools::serveUntilSignal<RcSimServer>("rc-sim", argc, argv, parseOptions, usageText);
}
