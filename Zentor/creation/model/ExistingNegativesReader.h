#pragma once

#include <QObject>

#include "ZentorCore/api/ExistingKeywordRef.h"
#include "ZentorCore/creation/AddNegativesDerivation.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class QThreadPool;

namespace zentor {

class AdsAPIClient;

// Reads the negative keywords already in one scope on the worker pool, for the add negative
// keywords sheet. Each scope key has its own stop: a new key stops the old read, and its
// answer, should it still come, is dropped. Going away stops the read and applies nothing.
// Main thread only.
class ExistingNegativesReader : public QObject {
    Q_OBJECT

public:
    // Runs on a worker thread; throws when the read fails.
    using Fetch = std::function<std::vector<ExistingKeywordRef>(const NegativesScope&, std::stop_token)>;

    ExistingNegativesReader(QThreadPool* pool, Fetch fetch, QObject* parent = nullptr);
    ~ExistingNegativesReader() override;

    // The client's campaign-level or ad-group negatives, as text and match type.
    static Fetch fromClient(const AdsAPIClient& client);

    // Follows the scope named by `key`: the same key changes nothing; another one stops the
    // running read and starts over (loading, then what the scope's read gives; with no scope
    // it stays loading).
    void follow(const std::string& key, const std::optional<NegativesScope>& scope);
    // Reads the current scope again (after a failed read).
    void retry();

    const ExistingNegatives& existing() const { return existing_; }
    const std::string& key() const { return key_; }

signals:
    void existingChanged();

private:
    void start();
    void set(ExistingNegatives existing);

    QThreadPool* pool_;
    Fetch fetch_;
    std::string key_;
    bool following_ = false;
    std::optional<NegativesScope> scope_;
    std::stop_source stop_;
    std::uint64_t generation_ = 0;
    ExistingNegatives existing_;
};

}  // namespace zentor
