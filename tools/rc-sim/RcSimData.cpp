#include "tools/rc-sim/RcSimData.h"

#include "ZentorCore/platform/NumberText.h"

#include <unordered_map>

namespace zentor::rcsim {

namespace {

using std::chrono::sys_days;

std::uint64_t dayNumber(sys_days day) { return static_cast<std::uint64_t>(day.time_since_epoch().count()); }

// Money in cents as a JSON number with two decimals.
std::string amountText(std::int64_t cents) { return sim::centsText(cents); }

void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
            continue;
        }
        out += c;
    }
    out += '"';
}

}  // namespace

RcNumbers& RcNumbers::operator+=(const RcNumbers& other) {
    trials += other.trials;
    purchases += other.purchases;
    revenueCents += other.revenueCents;
    proceedsCents += other.proceedsCents;
    return *this;
}

RcSimData::RcSimData(const sim::SimAccount& account, std::string projectId, std::string currency)
    : account_(&account), projectId_(std::move(projectId)), currency_(std::move(currency)) {}

RcNumbers RcSimData::keywordDay(const sim::SimKeyword& keyword, sys_days day) const {
    const auto installs = account_->keywordMetrics(keyword, day).installs;
    RcNumbers numbers;
    if (installs <= 0) return numbers;
    const auto h = account_->hash({77, static_cast<std::uint64_t>(keyword.id), dayNumber(day)});
    numbers.trials = installs / 3 + static_cast<std::int64_t>(h % 2);
    numbers.purchases = numbers.trials / 2 + static_cast<std::int64_t>((h >> 8) % 2);
    numbers.revenueCents = numbers.purchases * 999 + static_cast<std::int64_t>((h >> 16) % 200);
    numbers.proceedsCents = numbers.revenueCents * 70 / 100;
    return numbers;
}

RcNumbers RcSimData::unspecifiedDay(sys_days day) const {
    const auto h = account_->hash({78, dayNumber(day)});
    RcNumbers numbers{static_cast<std::int64_t>(h % 4), static_cast<std::int64_t>((h >> 8) % 2), 0, 0};
    numbers.revenueCents = numbers.purchases * 999;
    numbers.proceedsCents = numbers.revenueCents * 70 / 100;
    return numbers;
}

RcNumbers RcSimData::organicDay(sys_days day) const {
    const auto h = account_->hash({79, dayNumber(day)});
    RcNumbers numbers{static_cast<std::int64_t>(5 + h % 10), static_cast<std::int64_t>(2 + (h >> 8) % 4), 0, 0};
    numbers.revenueCents = numbers.purchases * 1499;
    numbers.proceedsCents = numbers.revenueCents * 70 / 100;
    return numbers;
}

RcSimData::Series RcSimData::series(RcLevel level, sys_days from, sys_days to,
                                    const std::optional<std::string>& campaign,
                                    const std::optional<std::string>& adGroup) const {
    Series out;
    for (sys_days day = from; day <= to; day += std::chrono::days(1)) out.days.push_back(day);
    std::unordered_map<std::string, std::size_t> index;
    std::vector<std::pair<const sim::SimKeyword*, std::size_t>> keywords;  // keyword, segment position
    for (const auto& keyword : account_->keywords) {
        if (keyword.deleted) continue;
        const auto* c = account_->campaign(keyword.campaignId);
        const auto* g = account_->adGroup(keyword.adGroupId);
        if (c == nullptr || g == nullptr || c->deleted || g->deleted) continue;
        if (campaign && c->name != *campaign) continue;
        if (adGroup && g->name != *adGroup) continue;
        const std::string& name = level == RcLevel::campaign  ? c->name
                                  : level == RcLevel::adGroup ? g->name
                                                              : keyword.text;
        auto [it, inserted] = index.try_emplace(name, out.names.size());
        if (inserted) out.names.push_back(name);
        keywords.emplace_back(&keyword, it->second);
    }
    const std::size_t unspecified = out.names.size();
    out.names.push_back("Unspecified");
    out.names.push_back("Organic");
    out.values.assign(out.days.size(), std::vector<RcNumbers>(out.names.size()));
    for (std::size_t d = 0; d < out.days.size(); ++d) {
        for (const auto& [keyword, position] : keywords) out.values[d][position] += keywordDay(*keyword, out.days[d]);
        // Filtered charts have no rows without attribution: the filter names a campaign.
        if (!campaign) {
            out.values[d][unspecified] = unspecifiedDay(out.days[d]);
            out.values[d][unspecified + 1] = organicDay(out.days[d]);
        }
    }
    return out;
}

std::map<std::string, RcNumbers> RcSimData::truth(RcLevel level, sys_days from, sys_days to) const {
    const auto s = series(level, from, to, std::nullopt, std::nullopt);
    std::map<std::string, RcNumbers> totals;
    for (std::size_t position = 0; position + 2 < s.names.size(); ++position) {
        RcNumbers sum;
        for (const auto& day : s.values) sum += day[position];
        totals[s.names[position]] = sum;
    }
    return totals;
}

std::string RcSimData::chartBody(const std::string& chart, const Series& s) const {
    std::string body;
    body.reserve(64 * s.names.size() * (chart == "revenue" ? s.days.size() : 2));
    body += R"({"yaxis_currency":)";
    appendQuoted(body, currency_);
    if (chart == "revenue") {
        body += R"(,"segments":[)";
        for (std::size_t i = 0; i < s.names.size(); ++i) {
            if (i > 0) body += ',';
            body += R"({"display_name":)";
            appendQuoted(body, s.names[i]);
            if (i == 0)
                body +=
                    R"(,"nested_measures":[{"display_name":"Revenue","unit":"$"},{"display_name":"Proceeds","unit":"$"}])";
            body += '}';
        }
        body += R"(,{"display_name":"Total","is_total":true}],"values":[)";
        for (std::size_t d = 0; d < s.days.size(); ++d) {
            if (d > 0) body += ',';
            body += "[\"" + sim::dayText(s.days[d]) + "\"";
            RcNumbers total;
            for (const auto& cell : s.values[d]) {
                body += ",[" + amountText(cell.revenueCents) + "," + amountText(cell.proceedsCents) + "]";
                total += cell;
            }
            body += ",[" + amountText(total.revenueCents) + "," + amountText(total.proceedsCents) + "]]";
        }
        body += "]}";
        return body;
    }
    const bool trials = chart == "trials_new";
    body += R"(,"measures":[{"display_name":)";
    body += trials ? R"("Trials"}])" : R"("Initial Conversions"}])";
    body += R"(,"segments":[)";
    for (std::size_t i = 0; i < s.names.size(); ++i) {
        if (i > 0) body += ',';
        body += R"({"id":)";
        appendQuoted(body, s.names[i]);
        body += '}';
    }
    body += R"(],"values":[)";
    bool first = true;
    std::int64_t total = 0;
    for (std::size_t d = 0; d < s.days.size(); ++d) {
        const std::string time = formatInt(static_cast<std::int64_t>(dayNumber(s.days[d])) * 86400);
        for (std::size_t i = 0; i < s.names.size(); ++i) {
            const auto value = trials ? s.values[d][i].trials : s.values[d][i].purchases;
            if (value == 0) continue;
            total += value;
            if (!first) body += ',';
            first = false;
            body += R"({"cohort":)" + time + R"(,"measure":0,"segment":)" + formatInt(static_cast<std::int64_t>(i)) +
                    R"(,"value":)" + formatInt(value) + "}";
        }
    }
    if (!first) body += ',';
    body += R"({"measure":0,"value":)" + formatInt(total) + "}]}";
    return body;
}

}  // namespace zentor::rcsim
