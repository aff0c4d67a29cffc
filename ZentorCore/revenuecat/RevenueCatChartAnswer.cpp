#include "ZentorCore/revenuecat/RevenueCatChartAnswer.h"

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/revenuecat/RevenueCatChartReading.h"

#include <nlohmann/json.hpp>

namespace zentor {

namespace {

// The DOM reader's documents as the chart reading walks them.
struct DOMView {
    using Value = const Json*;

    static bool isObject(Value value) { return value->is_object(); }
    static bool isArray(Value value) { return value->is_array(); }
    static JSONScalar scalar(Value value) { return scalarOf(*value); }
    static std::optional<Value> member(Value value, std::string_view key) {
        if (const Json* found = zentor::member(*value, key)) return found;
        return std::nullopt;
    }
    static std::optional<Value> elementAt(Value array, std::size_t index) {
        if (!array->is_array() || index >= array->size()) return std::nullopt;
        return &(*array)[index];
    }
    template <typename Visit>
    static void forEachElement(Value array, Visit visit) {
        for (const Json& element : *array) {
            if (!visit(&element)) break;
        }
    }
    template <typename Visit>
    static void forEachField(Value object, Visit visit) {
        if (!object->is_object()) return;
        for (auto field = object->begin(); field != object->end(); ++field)
            visit(std::string_view(field.key()), &field.value());
    }
};

}  // namespace

RCChartResult parseChartWithDOMReader(const Bytes& body, const std::optional<std::string>& measureHint) {
    const auto document = Json::parse(body.begin(), body.end(), nullptr, false);
    if (document.is_discarded()) throw RevenueCatError::decoding(chartreading::notJSON);
    return chartreading::ChartReader<DOMView>::read(&document, measureHint);
}

RCChartResult parseChart(const Bytes& body, const std::optional<std::string>& measureHint) {
    if (std::optional<RCChartResult> fast = parseChartWithFastReader(body, measureHint)) return std::move(*fast);
    return parseChartWithDOMReader(body, measureHint);
}

}  // namespace zentor
