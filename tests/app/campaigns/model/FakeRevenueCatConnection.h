#pragma once

#include <QCoreApplication>

#include "Zentor/revenuecat/model/RevenueCatConnection.h"
#include "ZentorCore/platform/Decimal.h"
#include "app/helpers/AppFakes.h"

#include <atomic>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentor::test {

// A RevenueCat connection with one project holding the app "com.example.app"; the numbers it
// answers are set by the test, and an attribution or keyword load may be held at a gate.
class FakeRevenueCatConnection : public RevenueCatConnection {
public:
    FakeRevenueCatConnection() {
        RevenueCatDirectory::Entry entry;
        entry.apiKey = "key";
        entry.project = RCProject{"p1", "Project"};
        entry.apps.push_back(RCApp{"a1", "Photo App", "app_store", "com.example.app"});
        dir.entries.push_back(entry);
        AttributedMetrics revenue;
        revenue.revenue = *Decimal::parse("30");
        revenue.currency = "USD";
        answer.byCampaign["Summer Sale"] = revenue;
        answer.notes = {"first note", "second note"};
    }

    // A second app with the same bundle id and name in another project: neither stands out.
    void addTwin() {
        RevenueCatDirectory::Entry entry;
        entry.apiKey = "key2";
        entry.project = RCProject{"p2", "Project"};
        entry.apps.push_back(RCApp{"a2", "Photo App", "app_store", "com.example.app"});
        dir.entries.push_back(entry);
    }

    // The state answers come later on the main thread, as the real model's do.
    void readState(const std::string& adamId, StateRead done) override {
        const bool connected = isConnected;
        const RevenueCatChoice read = connected ? choice(adamId) : RevenueCatChoice::none();
        later([done, connected, read] { done(connected, read); });
    }
    RevenueCatChoice choice(const std::string&) override {
        return (choiceReads++ > 0 && laterChoice) ? *laterChoice : appChoice;
    }
    void directory(DirectoryRead done) override {
        ++directoryReads;
        later([done, directory = dir, error = directoryError] {
            if (error) return done(std::nullopt, error);
            done(directory, nullptr);
        });
    }
    RevenueCatAttribution attribution(const RevenueCatTarget&, const std::string&, const std::string&,
                                      std::stop_token) override {
        ++attributionCalls;
        if (holdAttribution) attributionGate.wait();
        if (attributionError) std::rethrow_exception(attributionError);
        return answer;
    }
    std::map<RevenueCatKeywordKey, AttributedMetrics> campaignKeywords(const RevenueCatTarget&,
                                                                       const std::string& campaign, const std::string&,
                                                                       const std::string&,
                                                                       const std::vector<std::string>&,
                                                                       std::stop_token) override {
        ++keywordCalls;
        if (holdKeywords) keywordGate.wait();
        AttributedMetrics metrics;
        metrics.revenue = *Decimal::parse("4");
        return {{RevenueCatKeywordKey{campaign, std::nullopt, "keyword 1"}, metrics}};
    }
    std::string message(const std::exception_ptr&) override { return "Something went wrong."; }
    std::string details(const std::exception_ptr&) override { return "details"; }

    std::atomic<bool> isConnected{true};
    RevenueCatChoice appChoice = RevenueCatChoice::automatic();
    // What every read of the choice after the first answers, as when the user changes it meanwhile.
    std::optional<RevenueCatChoice> laterChoice;
    std::atomic<int> choiceReads{0};
    RevenueCatDirectory dir;
    std::exception_ptr directoryError;
    std::atomic<int> directoryReads{0};
    RevenueCatAttribution answer;
    std::exception_ptr attributionError;
    std::atomic<int> attributionCalls{0};
    std::atomic<int> keywordCalls{0};
    std::atomic<bool> holdKeywords{false};
    Gate keywordGate;
    std::atomic<bool> holdAttribution{false};
    Gate attributionGate;

private:
    static void later(std::function<void()> call) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
    }
};

}  // namespace zentor::test
