// ads-sim: serves a generated Apple Ads account on 127.0.0.1 until SIGINT or SIGTERM.
#include "tools/ads-sim/SimServer.h"
#include "tools/common/ServeUntilSignal.h"

int main(int argc, char** argv) {
    using namespace zentor::sim;
    return zentor::tools::serveUntilSignal<SimServer>("ads-sim", argc, argv, parseOptions, usageText);
}
