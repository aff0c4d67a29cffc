#include "Zentor/revenuecat/model/RevenueCatLiveConnection.h"

#include <condition_variable>
#include <mutex>
#include <optional>

#include <QCoreApplication>

#include "Zentor/revenuecat/model/RevenueCatModel.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/revenuecat/RevenueCatClient.h"

namespace zentor {

namespace {

// The campaigns model asks for the attribution of the whole project, keywords unscoped, and
// the three busiest campaigns at most.
constexpr int attributionCampaigns = 3;

// Asks the model something on the main thread and waits for the answer. `ask` gets the model
// and a reply function; nothing when the model is gone or `stop` or `lifetime` is requested.
template <typename T, typename Ask>
std::optional<T> askModel(const QPointer<RevenueCatModel>& model, Ask ask, const std::stop_token& stop,
                          const std::stop_token& lifetime) {
    struct Answer {
        std::mutex mutex;
        std::condition_variable_any changed;
        std::optional<T> value;
        bool gone = false;
    };
    auto answer = std::make_shared<Answer>();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [model, ask = std::move(ask), answer]() mutable {
            if (model.isNull()) {
                std::lock_guard lock(answer->mutex);
                answer->gone = true;
                answer->changed.notify_all();
                return;
            }
            ask(*model, [answer](T value) {
                std::lock_guard lock(answer->mutex);
                answer->value = std::move(value);
                answer->changed.notify_all();
            });
        },
        Qt::QueuedConnection);
    const auto wake = [answer] {
        std::lock_guard lock(answer->mutex);
        answer->changed.notify_all();
    };
    std::stop_callback onStop(stop, wake);
    std::stop_callback onLifetime(lifetime, wake);
    std::unique_lock lock(answer->mutex);
    answer->changed.wait(lock, [&] {
        return answer->value || answer->gone || stop.stop_requested() || lifetime.stop_requested();
    });
    if (!answer->value) return std::nullopt;
    return std::move(answer->value);
}

}  // namespace

RevenueCatLiveConnection::RevenueCatLiveConnection(RevenueCatModel* model, std::shared_ptr<HTTPTransport> transport,
                                                   std::string baseURL, Sleeper sleeper, std::stop_token lifetime)
    : model_(model),
      transport_(std::move(transport)),
      baseURL_(std::move(baseURL)),
      sleeper_(std::move(sleeper)),
      lifetime_(std::move(lifetime)) {}

bool RevenueCatLiveConnection::connected() {
    const std::optional<bool> connected = askModel<bool>(
        model_,
        [](RevenueCatModel& model, auto reply) {
            QPointer<RevenueCatModel> guard(&model);
            model.loadSaved([guard, reply] { reply(guard && (guard->signedIn() || !guard->keys().empty())); });
        },
        {}, lifetime_);
    return connected.value_or(false);
}

RevenueCatChoice RevenueCatLiveConnection::choice(const std::string& adamId) {
    const std::optional<RevenueCatChoice> choice = askModel<RevenueCatChoice>(
        model_, [adamId](RevenueCatModel& model, auto reply) { reply(model.choice(adamId)); }, {}, lifetime_);
    return choice.value_or(RevenueCatChoice::none());
}

RevenueCatDirectory RevenueCatLiveConnection::directory(std::stop_token stop) {
    const std::optional<RevenueCatModel::DirectoryResult> result = askModel<RevenueCatModel::DirectoryResult>(
        model_, [](RevenueCatModel& model, auto reply) { model.loadDirectory(reply); }, stop, lifetime_);
    if (!result) throw CancelledError();
    if (result->error) std::rethrow_exception(result->error);
    return *result->directory;
}

RevenueCatAttribution RevenueCatLiveConnection::attribution(const RevenueCatTarget& target, const std::string& start,
                                                            const std::string& end, std::stop_token stop) {
    return RevenueCatClient::attribution(target, start, end, transport_, baseURL_, false, attributionCampaigns, true,
                                         sleeper_, stop);
}

std::map<RevenueCatKeywordKey, AttributedMetrics> RevenueCatLiveConnection::campaignKeywords(
    const RevenueCatTarget& target, const std::string& campaign, const std::string& start, const std::string& end,
    const std::vector<std::string>& splitAdGroups, std::stop_token stop) {
    return RevenueCatClient::campaignKeywords(target, campaign, start, end, splitAdGroups, transport_, baseURL_,
                                              nullptr, sleeper_, stop);
}

std::string RevenueCatLiveConnection::message(const std::exception_ptr& error) {
    return RevenueCatModel::message(error);
}

std::string RevenueCatLiveConnection::details(const std::exception_ptr& error) {
    return RevenueCatModel::details(error);
}

}  // namespace zentor
