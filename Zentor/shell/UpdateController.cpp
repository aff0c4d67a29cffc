#include "Zentor/shell/UpdateController.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include "Zentor/foundation/MainThreadHop.h"
#include "ZentorCore/api/LenientJSON.h"

#include <charconv>
#include <chrono>
#include <exception>
#include <vector>

namespace zentor {

namespace {

std::vector<std::string> parts(const std::string& version) {
    std::vector<std::string> out;
    std::string current;
    for (char c : version) {
        if (c == '.') {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    out.push_back(current);
    return out;
}

std::optional<long long> number(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

int comparePart(const std::string& a, const std::string& b) {
    const auto na = number(a.empty() ? "0" : a);
    const auto nb = number(b.empty() ? "0" : b);
    if (na && nb) return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::optional<std::string> text(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

std::optional<UpdateFeed> UpdateFeed::parse(const Bytes& body) {
    const Json document = Json::parse(body.begin(), body.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    const auto version = text(document, "version");
    const auto url = text(document, "url");
    if (!version || version->empty() || !url || url->rfind("https://", 0) != 0) return std::nullopt;
    return UpdateFeed{*version, text(document, "build").value_or(""), *url};
}

namespace UpdateCheck {

int compareVersions(const std::string& a, const std::string& b) {
    const std::vector<std::string> left = parts(a);
    const std::vector<std::string> right = parts(b);
    const std::size_t count = std::max(left.size(), right.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int order = comparePart(i < left.size() ? left[i] : "0", i < right.size() ? right[i] : "0");
        if (order != 0) return order;
    }
    return 0;
}

UpdateCheckResult::Kind judge(const UpdateFeed& feed, const BundleInfo& bundle,
                              const std::optional<std::string>& skipped) {
    int order = compareVersions(feed.version, bundle.version);
    if (order == 0 && !feed.build.empty()) order = compareVersions(feed.build, bundle.build);
    if (order <= 0) return UpdateCheckResult::Kind::upToDate;
    if (skipped && *skipped == feed.version) return UpdateCheckResult::Kind::skipped;
    return UpdateCheckResult::Kind::available;
}

bool automaticCheckDue(std::optional<double> lastCheckSeconds, double nowSeconds) {
    if (!lastCheckSeconds) return true;
    const double elapsed = nowSeconds - *lastCheckSeconds;
    return elapsed >= automaticInterval || elapsed < 0;
}

}  // namespace UpdateCheck

UpdateController::UpdateController(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<HTTPTransport> transport,
                                   BundleInfo bundle, QObject* parent)
    : QObject(parent),
      defaults_(std::move(defaults)),
      transport_(std::move(transport)),
      bundle_(std::move(bundle)),
      pool_(std::make_unique<QThreadPool>()) {
    pool_->setMaxThreadCount(1);
    // On quit a check in flight is cancelled, so the window closes without waiting for it.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { stop_.request_stop(); });
}

UpdateController::~UpdateController() {
    // Stop first, then wait: a check ends as soon as its transfer is cancelled.
    stop_.request_stop();
    pool_->waitForDone();
}

std::optional<std::string> UpdateController::feedAddress() const {
    std::optional<nlohmann::json> stored;
    try {
        stored = defaults_->value(UpdateCheck::feedKey);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!stored || !stored->is_string()) return std::nullopt;
    const std::string address = stored->get<std::string>();
    if (address.rfind("https://", 0) != 0) return std::nullopt;
    return address;
}

bool UpdateController::canCheckForUpdates() const { return !checking_ && transport_ && feedAddress().has_value(); }

void UpdateController::setChecking(bool checking) {
    const bool before = canCheckForUpdates();
    checking_ = checking;
    if (canCheckForUpdates() != before) emit canCheckForUpdatesChanged(canCheckForUpdates());
}

namespace {

double unixSeconds(TimePoint time) { return std::chrono::duration<double>(time.time_since_epoch()).count(); }

}  // namespace

void UpdateController::startAutomaticChecks(Clock clock) {
    clock_ = std::move(clock);
    if (automaticTimer_ == nullptr) {
        automaticTimer_ = new QTimer(this);
        automaticTimer_->setInterval(std::chrono::hours(1));
        connect(automaticTimer_, &QTimer::timeout, this, [this] { checkIfDue(); });
        automaticTimer_->start();
    }
    checkIfDue();
}

bool UpdateController::checkIfDue() {
    if (!canCheckForUpdates()) return false;
    std::optional<double> last;
    try {
        if (auto stored = defaults_->value(UpdateCheck::lastAutomaticCheckKey); stored && stored->is_number()) {
            last = stored->get<double>();
        }
    } catch (const std::exception&) {
        last = std::nullopt;
    }
    const double now = unixSeconds(clock_());
    if (!UpdateCheck::automaticCheckDue(last, now)) return false;
    try {
        defaults_->set(UpdateCheck::lastAutomaticCheckKey, now);
    } catch (const std::exception&) {
        // Not kept: the next start checks again, which is harmless.
    }
    checkForUpdates(false);
    return true;
}

void UpdateController::checkForUpdates(bool userInitiated) {
    if (!canCheckForUpdates()) return;
    const std::string address = *feedAddress();
    std::optional<std::string> skipped;
    if (auto stored = defaults_->value(UpdateCheck::skippedKey); stored && stored->is_string()) {
        skipped = stored->get<std::string>();
    }
    setChecking(true);
    QPointer<UpdateController> self(this);
    startOnPool(pool_.get(), [self, address, skipped, userInitiated, transport = transport_, bundle = bundle_,
                              stop = stop_.get_token()] {
        UpdateCheckResult result;
        result.userInitiated = userInitiated;
        try {
            HTTPRequest request;
            request.url = address;
            request.method = "GET";
            const HTTPResponse response = transport->send(request, stop);
            const std::optional<UpdateFeed> feed =
                response.status == 200 ? UpdateFeed::parse(response.body) : std::nullopt;
            if (!feed) {
                result.message = "The update information could not be read.";
            } else {
                result.feed = feed;
                result.kind = UpdateCheck::judge(*feed, bundle, skipped);
            }
        } catch (const std::exception& error) {
            result.message = error.what();
        }
        // A check cancelled on quit tells nobody anything.
        postToMainThread(
            self,
            [self, result] {
                self->setChecking(false);
                emit self->checkFinished(result);
            },
            stop);
    });
}

void UpdateController::skipVersion(const std::string& version) {
    try {
        defaults_->set(UpdateCheck::skippedKey, version);
    } catch (const std::exception&) {
        // Not kept; the version is offered again next time.
    }
}

}  // namespace zentor
