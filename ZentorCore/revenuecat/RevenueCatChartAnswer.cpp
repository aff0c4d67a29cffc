#include "ZentorCore/revenuecat/RevenueCatChartAnswer.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"

namespace zentor {

namespace {

using nlohmann::json;

std::optional<std::string> answerTextMember(const json& object, const char* name) {
    if (!object.is_object()) return std::nullopt;
    auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// "display_name", else "name", else "id" when text; else empty.
std::string answerLabel(const json& object) {
    for (const char* name : {"display_name", "name", "id"}) {
        if (auto text = answerTextMember(object, name)) return *text;
    }
    return {};
}

// A number (flags as 1 and 0), or a text that is wholly a decimal number.
std::optional<double> answerNumber(const json* value) {
    if (value == nullptr) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>() ? 1.0 : 0.0;
    if (value->is_number()) return value->get<double>();
    if (value->is_string()) return parseDouble(value->get_ref<const std::string&>());
    return std::nullopt;
}

const json* answerMember(const json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// The member as a list whose every element is an object (or list, with `lists`); else empty.
std::vector<const json*> answerList(const json& object, const char* name, bool lists) {
    std::vector<const json*> out;
    const json* value = answerMember(object, name);
    if (value == nullptr || !value->is_array()) return out;
    for (const auto& element : *value) {
        if (lists ? !element.is_array() : !element.is_object()) return {};
        out.push_back(&element);
    }
    return out;
}

bool answerContains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Totals in the order their names first appear.
class OrderedTotals {
public:
    void add(const std::string& name, double value) {
        auto [it, inserted] = index_.try_emplace(name, totals_.size());
        if (inserted) totals_.push_back({name, 0});
        totals_[it->second].value += value;
    }
    std::vector<RCSegmentTotal> take() { return std::move(totals_); }

private:
    std::map<std::string, std::size_t> index_;
    std::vector<RCSegmentTotal> totals_;
};

RCChartResult parseFlat(const json& document, const std::vector<std::string>& labels,
                        const std::optional<std::string>& hint) {
    RCChartResult result;
    for (const json* measure : answerList(document, "measures", false))
        result.measureNames.push_back(asciiLowercased(answerLabel(*measure)));

    std::int64_t measureIndex = 0;
    if (hint) {
        const std::string wanted = asciiLowercased(*hint);
        for (std::size_t i = 0; i < result.measureNames.size(); ++i) {
            if (answerContains(result.measureNames[i], wanted)) {
                measureIndex = static_cast<std::int64_t>(i);
                break;
            }
        }
    }

    OrderedTotals totals;
    const auto segmentCount = static_cast<std::int64_t>(labels.size());
    for (const json* element : answerList(document, "values", false)) {
        if (const json* measure = answerMember(*element, "measure"); measure != nullptr && measure->is_number()) {
            // A measure number too large for an integer matches no measure.
            const auto index = truncatedToInt(measure->get<double>());
            if (!index || *index != measureIndex) continue;
        }
        const json* value = answerMember(*element, "value");
        if (value == nullptr || !value->is_number()) continue;

        std::string name = "Total";
        if (const json* segment = answerMember(*element, "segment")) {
            if (segment->is_number_integer()) {
                const auto index = segment->is_number_unsigned()
                                       ? static_cast<std::int64_t>(std::min<std::uint64_t>(segment->get<std::uint64_t>(), INT64_MAX))
                                       : segment->get<std::int64_t>();
                if (index >= 0 && index < segmentCount) name = labels[static_cast<std::size_t>(index)];
            } else if (segment->is_number_float()) {
                const double raw = segment->get<double>();
                if (std::isfinite(raw) && raw == std::trunc(raw) && raw >= 0 && raw < static_cast<double>(segmentCount))
                    name = labels[static_cast<std::size_t>(raw)];
            } else if (segment->is_string()) {
                const auto& text = segment->get_ref<const std::string&>();
                const auto index = parseInt(text);
                if (index) {
                    if (*index >= 0 && *index < segmentCount) name = labels[static_cast<std::size_t>(*index)];
                    else name = text;
                } else {
                    name = text;
                }
            }
        }
        totals.add(name, value->get<double>());
    }
    result.totals = totals.take();
    result.currency = answerTextMember(document, "yaxis_currency");
    return result;
}

RCChartResult parseNested(const json& document, const std::vector<const json*>& segments,
                          const std::vector<std::string>& labels, const std::optional<std::string>& hint) {
    RCChartResult result;
    std::vector<std::string> units;
    for (const json* segment : segments) {
        if (answerMember(*segment, "nested_measures") == nullptr) continue;
        for (const json* measure : answerList(*segment, "nested_measures", false)) {
            result.measureNames.push_back(answerLabel(*measure));
            units.push_back(answerTextMember(*measure, "unit").value_or(""));
        }
        break;
    }

    std::optional<std::size_t> measureIndex;
    if (hint) {
        const std::string wanted = asciiLowercased(*hint);
        for (std::size_t i = 0; i < result.measureNames.size() && !measureIndex; ++i) {
            if (answerContains(asciiLowercased(result.measureNames[i]), wanted)) measureIndex = i;
        }
    }
    for (std::size_t i = 0; i < units.size() && !measureIndex; ++i) {
        if (units[i] == "#") measureIndex = i;
    }
    const std::size_t index = measureIndex.value_or(0);
    if (index < result.measureNames.size()) result.measure = result.measureNames[index];

    std::vector<double> sums(segments.size(), 0.0);
    for (const json* row : answerList(document, "values", true)) {
        for (std::size_t s = 0; s + 1 < row->size() && s < segments.size(); ++s) {
            const json& cell = (*row)[s + 1];
            std::optional<double> value;
            if (cell.is_array()) {
                if (index < cell.size()) value = answerNumber(&cell[index]);
            } else {
                value = answerNumber(&cell);
            }
            if (value) sums[s] += *value;
        }
    }

    const json* summary = nullptr;
    if (const json* outer = answerMember(document, "summary"); outer != nullptr && outer->is_object()) {
        if (const json* total = answerMember(*outer, "total"); total != nullptr && total->is_object()) summary = total;
    }

    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (const json* isTotal = answerMember(*segments[s], "is_total"); isTotal != nullptr && isTotal->is_boolean() &&
                                                                      isTotal->get<bool>())
            continue;
        double value = sums[s];
        if (summary != nullptr) {
            if (const json* entry = answerMember(*summary, labels[s].c_str())) {
                std::optional<double> fromSummary;
                if (result.measure && entry->is_object()) fromSummary = answerNumber(answerMember(*entry, result.measure->c_str()));
                if (!fromSummary) fromSummary = answerNumber(entry);
                if (fromSummary) value = *fromSummary;
            }
        }
        result.totals.push_back({labels[s], value});
    }

    result.currency = answerTextMember(document, "yaxis_currency");
    if (!result.currency) {
        for (const auto& unit : units) {
            if (unit == "$") {
                result.currency = "USD";
                break;
            }
        }
    }
    return result;
}

}  // namespace

RCChartResult parseChart(const Bytes& body, const std::optional<std::string>& measureHint) {
    const auto document = json::parse(body.begin(), body.end(), nullptr, false);
    if (document.is_discarded()) throw RevenueCatError::decoding("not JSON");
    if (!document.is_object()) throw RevenueCatError::decoding("chart is not an object");

    const auto segments = answerList(document, "segments", false);
    std::vector<std::string> labels;
    labels.reserve(segments.size());
    for (const json* segment : segments) labels.push_back(answerLabel(*segment));

    bool nested = false;
    for (const json* segment : segments) nested = nested || answerMember(*segment, "nested_measures") != nullptr;
    if (!nested) {
        const auto rows = answerList(document, "values", true);
        nested = !rows.empty() && (rows.front()->empty() || !rows.front()->front().is_object());
    }
    return nested ? parseNested(document, segments, labels, measureHint) : parseFlat(document, labels, measureHint);
}

}  // namespace zentor
