#pragma once

#include <httplib.h>

#include <string>

namespace zentor::test {

// A browser for sign-in runs: GETs the address and follows every redirect, whatever its
// host, up to five hops; the status of the last answer, -1 when one never came.
inline int browse(std::string url) {
    for (int hop = 0; hop < 5; ++hop) {
        const auto hostStart = url.find("://") + 3;
        const auto pathStart = url.find('/', hostStart);
        httplib::Client client(url.substr(0, pathStart));
        const auto result = client.Get(url.substr(pathStart));
        if (!result) return -1;
        if (result->status != 302) return result->status;
        url = result->get_header_value("Location");
    }
    return -1;
}

}  // namespace zentor::test
