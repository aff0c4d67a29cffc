#pragma once

// How a chart answer is read, once for both JSON readers: the DOM reader (nlohmann) and the
// fast reader (simdjson) each give a `View` that lets this code walk their documents, so the
// lenient rules and the error texts exist only here. Included by the two readers' files only.
//
// A View has a cheap `Value` handle and these static functions:
//   bool isObject(Value), bool isArray(Value), JSONScalar scalar(Value)
//   std::optional<Value> member(Value, std::string_view)       (last of a repeated key)
//   std::optional<Value> elementAt(Value array, std::size_t)
//   void forEachElement(Value array, F)  F(Value) -> bool, false stops
//   void forEachField(Value object, F)   F(std::string_view key, Value)

#include "ZentorCore/api/LenientRules.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/revenuecat/RevenueCatChartAnswer.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zentor::chartreading {

// The only two answers that fail; everything else reads as far as it can.
inline constexpr const char* notJSON = "not JSON";
inline constexpr const char* notAnObject = "chart is not an object";

// A number (flags as 1 and 0), or a text that is wholly a decimal number.
inline std::optional<double> chartNumber(const JSONScalar& value) {
    if (value.kind == JSONScalar::Kind::boolean) return value.boolean ? 1.0 : 0.0;
    if (value.isNumber()) return value.numberAsDouble();
    if (value.kind == JSONScalar::Kind::text) return parseDouble(value.text);
    return std::nullopt;
}

// The segment a flat value belongs to: an index into the segment labels (an integer, a whole
// number or integer text); text that is no index names a segment itself; anything else, or an
// index out of range, is the total.
inline std::string_view segmentName(const std::optional<JSONScalar>& segment, const std::vector<std::string>& labels) {
    static constexpr std::string_view total = "Total";
    if (!segment) return total;
    const auto count = static_cast<std::int64_t>(labels.size());
    auto label = [&](std::int64_t index) {
        return index >= 0 && index < count ? std::string_view(labels[static_cast<std::size_t>(index)]) : total;
    };
    switch (segment->kind) {
        case JSONScalar::Kind::signedInteger: return label(segment->signedInteger);
        case JSONScalar::Kind::unsignedInteger:
            return label(static_cast<std::int64_t>(std::min<std::uint64_t>(segment->unsignedInteger, INT64_MAX)));
        case JSONScalar::Kind::floating: {
            const double raw = segment->floating;
            if (std::isfinite(raw) && raw == std::trunc(raw) && raw >= 0 && raw < static_cast<double>(count))
                return labels[static_cast<std::size_t>(raw)];
            return total;
        }
        case JSONScalar::Kind::text:
            if (const auto index = parseInt(segment->text); index && *index >= 0 && *index < count)
                return labels[static_cast<std::size_t>(*index)];
            return segment->text;
        default: return total;
    }
}

// Totals in the order their names first appear.
class OrderedTotals {
public:
    // `name` must outlive this (it points into the labels or the document).
    void add(std::string_view name, double value) {
        auto [it, inserted] = index_.try_emplace(name, totals_.size());
        if (inserted) totals_.push_back({std::string(name), 0});
        totals_[it->second].value += value;
    }
    std::vector<RCSegmentTotal> take() { return std::move(totals_); }

private:
    std::unordered_map<std::string_view, std::size_t> index_;
    std::vector<RCSegmentTotal> totals_;
};

template <typename View>
class ChartReader {
public:
    using Value = typename View::Value;

    static RCChartResult read(Value document, const std::optional<std::string>& hint) {
        if (!View::isObject(document)) throw RevenueCatError::decoding(notAnObject);
        const std::vector<Value> segments = list(document, "segments", false);
        std::vector<std::string> labels;
        labels.reserve(segments.size());
        for (Value segment : segments) labels.push_back(label(segment));

        bool nested = false;
        for (Value segment : segments) nested = nested || View::member(segment, "nested_measures").has_value();
        if (!nested) {
            const std::vector<Value> rows = list(document, "values", true);
            if (!rows.empty()) {
                const std::optional<Value> first = View::elementAt(rows.front(), 0);
                nested = !first || !View::isObject(*first);
            }
        }
        return nested ? readNested(document, segments, labels, hint) : readFlat(document, labels, hint);
    }

private:
    static std::optional<std::string> textMember(Value object, std::string_view name) {
        if (const std::optional<Value> value = View::member(object, name))
            return lenient::plainString(View::scalar(*value));
        return std::nullopt;
    }

    // "display_name", else "name", else "id" when text; else empty.
    static std::string label(Value object) {
        for (std::string_view name : {"display_name", "name", "id"}) {
            if (auto text = textMember(object, name)) return std::move(*text);
        }
        return {};
    }

    static std::optional<double> number(const std::optional<Value>& value) {
        return value ? chartNumber(View::scalar(*value)) : std::nullopt;
    }

    // The member as a list whose every element is an object (or list, with `lists`); else empty.
    static std::vector<Value> list(Value object, std::string_view name, bool lists) {
        std::vector<Value> out;
        const std::optional<Value> value = View::member(object, name);
        if (!value || !View::isArray(*value)) return out;
        bool uniform = true;
        View::forEachElement(*value, [&](Value element) {
            uniform = lists ? View::isArray(element) : View::isObject(element);
            if (uniform) out.push_back(element);
            return uniform;
        });
        if (!uniform) out.clear();
        return out;
    }

    static RCChartResult readFlat(Value document, const std::vector<std::string>& labels,
                                  const std::optional<std::string>& hint) {
        RCChartResult result;
        for (Value measure : list(document, "measures", false))
            result.measureNames.push_back(asciiLowercased(label(measure)));

        std::int64_t measureIndex = 0;
        if (hint) {
            const std::string wanted = asciiLowercased(*hint);
            for (std::size_t i = 0; i < result.measureNames.size(); ++i) {
                if (result.measureNames[i].find(wanted) != std::string::npos) {
                    measureIndex = static_cast<std::int64_t>(i);
                    break;
                }
            }
        }

        OrderedTotals totals;
        for (Value element : list(document, "values", false)) {
            // One pass over the fields; a repeated key counts with its last value.
            std::optional<JSONScalar> measure, value, segment;
            View::forEachField(element, [&](std::string_view key, Value field) {
                if (key == "measure")
                    measure = View::scalar(field);
                else if (key == "value")
                    value = View::scalar(field);
                else if (key == "segment")
                    segment = View::scalar(field);
            });
            if (measure && measure->isNumber()) {
                // A measure number too large for an integer matches no measure.
                const auto index = truncatedToInt(measure->numberAsDouble());
                if (!index || *index != measureIndex) continue;
            }
            if (!value || !value->isNumber()) continue;
            totals.add(segmentName(segment, labels), value->numberAsDouble());
        }
        result.totals = totals.take();
        result.currency = textMember(document, "yaxis_currency");
        return result;
    }

    static RCChartResult readNested(Value document, const std::vector<Value>& segments,
                                    const std::vector<std::string>& labels, const std::optional<std::string>& hint) {
        RCChartResult result;
        std::vector<std::string> units;
        for (Value segment : segments) {
            if (!View::member(segment, "nested_measures")) continue;
            for (Value measure : list(segment, "nested_measures", false)) {
                result.measureNames.push_back(label(measure));
                units.push_back(textMember(measure, "unit").value_or(""));
            }
            break;
        }

        std::optional<std::size_t> measureIndex;
        if (hint) {
            const std::string wanted = asciiLowercased(*hint);
            for (std::size_t i = 0; i < result.measureNames.size() && !measureIndex; ++i) {
                if (asciiLowercased(result.measureNames[i]).find(wanted) != std::string::npos) measureIndex = i;
            }
        }
        for (std::size_t i = 0; i < units.size() && !measureIndex; ++i) {
            if (units[i] == "#") measureIndex = i;
        }
        const std::size_t index = measureIndex.value_or(0);
        if (index < result.measureNames.size()) result.measure = result.measureNames[index];

        // A row is a date and then one cell per segment; a cell holds one value or one per measure.
        std::vector<double> sums(segments.size(), 0.0);
        for (Value row : list(document, "values", true)) {
            std::size_t position = 0;
            View::forEachElement(row, [&](Value cell) {
                if (position++ == 0) return true;
                const std::size_t s = position - 2;
                if (s >= segments.size()) return false;
                const std::optional<double> value =
                    View::isArray(cell) ? number(View::elementAt(cell, index)) : chartNumber(View::scalar(cell));
                if (value) sums[s] += *value;
                return true;
            });
        }

        // The summary's totals, by segment name, when the answer has them.
        std::unordered_map<std::string_view, Value> summary;
        if (const std::optional<Value> outer = View::member(document, "summary"); outer && View::isObject(*outer)) {
            if (const std::optional<Value> total = View::member(*outer, "total"); total && View::isObject(*total)) {
                View::forEachField(*total,
                                   [&](std::string_view key, Value value) { summary.insert_or_assign(key, value); });
            }
        }

        for (std::size_t s = 0; s < segments.size(); ++s) {
            if (const std::optional<Value> isTotal = View::member(segments[s], "is_total")) {
                if (lenient::plainBool(View::scalar(*isTotal)).value_or(false)) continue;
            }
            double value = sums[s];
            if (const auto entry = summary.find(labels[s]); entry != summary.end()) {
                std::optional<double> fromSummary;
                if (result.measure && View::isObject(entry->second))
                    fromSummary = number(View::member(entry->second, *result.measure));
                if (!fromSummary) fromSummary = chartNumber(View::scalar(entry->second));
                if (fromSummary) value = *fromSummary;
            }
            result.totals.push_back({labels[s], value});
        }

        result.currency = textMember(document, "yaxis_currency");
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
};

}  // namespace zentor::chartreading
