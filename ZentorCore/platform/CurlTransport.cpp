#include "ZentorCore/platform/CurlTransport.h"

#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentor {

void curlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw Error("The network library could not be started.");
        }
    });
}

namespace {

// How many idle handles (each with its open connections) are kept for reuse. More threads
// may send at once; their handles are simply closed when the pool is full.
constexpr std::size_t kMaxIdleHandles = 8;

// One easy handle driven by its own multi handle. The multi handle owns the connection cache,
// so keeping the pair together keeps the connections; it also lets a stop request wake the
// wait at once instead of at the next progress tick.
struct Handle {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;

    Handle() : multi(curl_multi_init()), easy(curl_easy_init()) {
        if (multi == nullptr || easy == nullptr) {
            release();
            throw TransportError(TransportError::Kind::other,
                                 "The request failed: the network library could not make a connection handle.");
        }
    }
    ~Handle() { release(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

private:
    void release() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (multi != nullptr) curl_multi_cleanup(multi);
        easy = nullptr;
        multi = nullptr;
    }
};

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    void append(const std::string& line) {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (grown == nullptr) throw std::bad_alloc();
        list = grown;
    }
};

// What the callbacks gather during one transfer.
struct Transfer {
    std::stop_token stop;
    std::map<std::string, std::string> headers;
    std::string lastHeaderName;
    bool inHeaderBlock = false;
    Bytes body;
    std::size_t maxBodyBytes = 0;
    std::exception_ptr failure;  // an exception may not pass through libcurl's C frames
};

// The limit in whole units, rounded down so that "larger than" stays true: "256 MB".
std::string sizeText(std::size_t bytes) {
    constexpr std::size_t kilobyte = 1024;
    constexpr std::size_t megabyte = 1024 * kilobyte;
    const auto whole = [](std::size_t count) { return formatInt(static_cast<std::int64_t>(count)); };
    if (bytes >= megabyte) return whole(bytes / megabyte) + " MB";
    if (bytes >= kilobyte) return whole(bytes / kilobyte) + " KB";
    return counted(static_cast<std::int64_t>(bytes), "byte");
}

// Keeps only the header block of the final answer: every status line (an interim 1xx, a
// proxy's CONNECT answer) starts the collection afresh, and lines after the block ends
// (trailers) are not part of it.
void takeHeaderLine(Transfer& transfer, std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.empty()) {
        transfer.inHeaderBlock = false;
        return;
    }
    if (!transfer.inHeaderBlock) {
        if (line.starts_with("HTTP/")) {
            transfer.headers.clear();
            transfer.lastHeaderName.clear();
            transfer.inHeaderBlock = true;
        }
        return;
    }
    if (line.front() == ' ' || line.front() == '\t') {
        // An obsolete folded continuation of the previous field.
        auto it = transfer.headers.find(transfer.lastHeaderName);
        auto more = trimmedAsciiWhitespace(line);
        if (it != transfer.headers.end() && !more.empty()) {
            if (!it->second.empty()) it->second += ' ';
            it->second += more;
        }
        return;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return;
    std::string name = asciiLowercased(trimmedAsciiWhitespace(line.substr(0, colon)));
    if (name.empty()) return;
    std::string_view value = trimmedAsciiWhitespace(line.substr(colon + 1));
    auto [it, inserted] = transfer.headers.try_emplace(name, value);
    if (!inserted) {
        it->second += ", ";
        it->second += value;
    }
    transfer.lastHeaderName = std::move(name);
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    try {
        takeHeaderLine(transfer, std::string_view(data, size * count));
        return size * count;
    } catch (...) {
        transfer.failure = std::current_exception();
        return 0;
    }
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    try {
        // libcurl hands over the decoded bytes, so this counts what an answer inflates to.
        if (size * count > transfer.maxBodyBytes - transfer.body.size()) {
            throw TransportError(TransportError::Kind::other,
                                 "The server's answer was larger than " + sizeText(transfer.maxBodyBytes) + ".");
        }
        transfer.body.insert(transfer.body.end(), data, data + size * count);
        return size * count;
    } catch (...) {
        transfer.failure = std::current_exception();
        return 0;
    }
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

bool isTokenText(std::string_view text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c > ' ' && c < 0x7f && c != ':' && c != '(' && c != ')' && c != ',' && c != ';' && c != '"' &&
               c != '/' && c != '[' && c != ']' && c != '{' && c != '}' && c != '<' && c != '>' && c != '=' &&
               c != '?' && c != '@' && c != '\\';
    });
}

bool isSendableValue(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool hasHeader(const HTTPRequest& request, std::string_view name) {
    return std::any_of(request.headers.begin(), request.headers.end(),
                       [&](const auto& header) { return asciiLowercased(header.first) == name; });
}

[[noreturn]] void throwFailure(const std::string& reason) {
    throw TransportError(TransportError::Kind::other, "The request failed: " + reason);
}

[[noreturn]] void throwTransportError(CURLcode code) {
    using Kind = TransportError::Kind;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: throw TransportError(Kind::timedOut, "The request timed out.", code);
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM: throw TransportError(Kind::connectionLost, "The network connection was lost.", code);
        case CURLE_COULDNT_CONNECT: throw TransportError(Kind::cannotConnect, "Could not connect to the server.", code);
        default: {
            // libcurl's own sentence: it names the failure, never header values or bodies.
            std::string reason = curl_easy_strerror(code);
            if (!reason.empty() && reason.back() != '.') reason += '.';
            throw TransportError(Kind::other, "The request failed: " + reason, code);
        }
    }
}

void check(CURLcode code) {
    if (code != CURLE_OK) throwTransportError(code);
}

void check(CURLMcode code) {
    if (code != CURLM_OK) {
        std::string reason = curl_multi_strerror(code);
        if (!reason.empty() && reason.back() != '.') reason += '.';
        throwFailure(reason);
    }
}

long wholeSecondsAtLeastOne(std::chrono::milliseconds duration) {
    auto seconds = std::chrono::ceil<std::chrono::seconds>(duration).count();
    return static_cast<long>(std::max<decltype(seconds)>(seconds, 1));
}

long millisecondsAtLeastOne(std::chrono::milliseconds duration) {
    return static_cast<long>(std::max<std::chrono::milliseconds::rep>(duration.count(), 1));
}

}  // namespace

struct CurlTransport::Pool {
    std::mutex mutex;
    std::vector<std::unique_ptr<Handle>> idle;

    std::unique_ptr<Handle> take() {
        {
            std::lock_guard lock(mutex);
            if (!idle.empty()) {
                auto handle = std::move(idle.back());
                idle.pop_back();
                return handle;
            }
        }
        return std::make_unique<Handle>();
    }

    void giveBack(std::unique_ptr<Handle> handle) {
        {
            std::lock_guard lock(mutex);
            if (idle.size() < kMaxIdleHandles) {
                idle.push_back(std::move(handle));
                return;
            }
        }
        handle.reset();  // closes its connections, outside the lock
    }
};

CurlTransport::CurlTransport() : CurlTransport(Options{}) {}

CurlTransport::CurlTransport(Options options) : options_(options), pool_(std::make_unique<Pool>()) { curlGlobalInit(); }

CurlTransport::~CurlTransport() = default;

HTTPResponse CurlTransport::send(const HTTPRequest& request, std::stop_token stop) {
    try {
        return perform(request, stop);
    } catch (const std::bad_alloc&) {
        // Callers handle transport failures; a raw bad_alloc would end whatever sent the request.
        throwFailure("there was not enough memory for the answer.");
    }
}

HTTPResponse CurlTransport::perform(const HTTPRequest& request, std::stop_token stop) {
    if (stop.stop_requested()) throw CancelledError();

    if (!isTokenText(request.method)) throwFailure("the request method cannot be sent.");
    for (const auto& [name, value] : request.headers) {
        if (!isTokenText(name) || !isSendableValue(value)) {
            throwFailure("a request header has a name or value that cannot be sent.");
        }
    }

    // Declared before the lease: the handle still points at them until it is detached.
    Transfer transfer;
    transfer.stop = stop;
    transfer.maxBodyBytes = options_.maxAnswerBytes;

    HeaderList headers;
    for (const auto& [name, value] : request.headers) {
        // "Name;" is libcurl's way of sending a field with an empty value.
        headers.append(value.empty() ? name + ";" : name + ": " + value);
    }
    // libcurl would otherwise label every body as a form and hold large bodies back waiting
    // for a "100 Continue"; neither is what the caller asked for.
    if (!hasHeader(request, "content-type")) headers.append("Content-Type:");
    if (!hasHeader(request, "expect")) headers.append("Expect:");

    // Borrows a handle for this transfer and gives it back however the transfer ends.
    struct Lease {
        Pool& pool;
        std::unique_ptr<Handle> handle = pool.take();
        bool attached = false;
        ~Lease() {
            if (attached) curl_multi_remove_handle(handle->multi, handle->easy);
            // Forgets this request's options and the pointers into this frame; the open
            // connections stay with the multi handle.
            curl_easy_reset(handle->easy);
            pool.giveBack(std::move(handle));
        }
    } lease{*pool_};
    CURL* easy = lease.handle->easy;

    check(curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()));
    check(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    check(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    check(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
    check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    check(curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""));
    check(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millisecondsAtLeastOne(options_.connectTimeout)));
    check(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L));
    check(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, wholeSecondsAtLeastOne(options_.idleTimeout)));
    check(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.list));

    const std::string& method = request.method;
    if (method == "HEAD" && !request.body) {
        check(curl_easy_setopt(easy, CURLOPT_NOBODY, 1L));
    } else if (request.body || method == "POST") {
        // A POST always carries a body, an empty one announced with Content-Length: 0.
        static const char kEmpty[] = "";
        const char* data =
            request.body && !request.body->empty() ? reinterpret_cast<const char*>(request.body->data()) : kEmpty;
        curl_off_t size = request.body ? static_cast<curl_off_t>(request.body->size()) : 0;
        check(curl_easy_setopt(easy, CURLOPT_POST, 1L));
        check(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, size));
        check(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, data));
        if (method != "POST") check(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str()));
    } else if (method == "GET") {
        check(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
    } else {
        check(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str()));
    }

    check(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader));
    check(curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer));
    check(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody));
    check(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer));
    check(curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L));
    check(curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress));
    check(curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer));

    CURLM* multi = lease.handle->multi;
    check(curl_multi_add_handle(multi, easy));
    lease.attached = true;

    CURLcode result = CURLE_OK;
    bool finished = false;
    {
        // Wakes the wait below the moment a stop is requested, from whichever thread.
        std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
        int running = 1;
        while (running > 0) {
            if (stop.stop_requested()) throw CancelledError();
            check(curl_multi_perform(multi, &running));
            if (running == 0) break;
            check(curl_multi_poll(multi, nullptr, 0, 1000, nullptr));
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                result = message->data.result;
                finished = true;
            }
        }
    }

    if (transfer.failure) std::rethrow_exception(transfer.failure);
    if (result == CURLE_ABORTED_BY_CALLBACK && stop.stop_requested()) throw CancelledError();
    if (!finished) throwFailure("the transfer ended without a result.");
    check(result);

    long status = 0;
    check(curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status));
    return HTTPResponse(static_cast<int>(status), transfer.headers, std::move(transfer.body));
}

}  // namespace zentor
