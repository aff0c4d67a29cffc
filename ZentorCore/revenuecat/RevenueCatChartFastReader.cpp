#include "ZentorCore/api/FastJSON.h"
#include "ZentorCore/revenuecat/RevenueCatChartAnswer.h"
#include "ZentorCore/revenuecat/RevenueCatChartReading.h"

namespace zentor {

namespace {

using fastjson::element;

// The fast reader's documents as the chart reading walks them.
struct FastView {
    using Value = element;

    static bool isObject(Value value) { return value.is_object(); }
    static bool isArray(Value value) { return value.is_array(); }
    static JSONScalar scalar(Value value) { return fastjson::scalarOf(value); }
    static std::optional<Value> member(Value value, std::string_view key) { return fastjson::member(value, key); }
    // Arrays are walked from the start: the cells that ask for an index hold a value per measure.
    static std::optional<Value> elementAt(Value array, std::size_t index) {
        simdjson::dom::array elements;
        if (array.get_array().get(elements) != simdjson::SUCCESS) return std::nullopt;
        std::size_t position = 0;
        for (element one : elements) {
            if (position++ == index) return one;
        }
        return std::nullopt;
    }
    template <typename Visit>
    static void forEachElement(Value array, Visit visit) {
        const simdjson::dom::array elements = array.get_array().value_unsafe();
        for (element one : elements) {
            if (!visit(one)) break;
        }
    }
    template <typename Visit>
    static void forEachField(Value object, Visit visit) {
        simdjson::dom::object fields;
        if (object.get_object().get(fields) != simdjson::SUCCESS) return;
        for (simdjson::dom::key_value_pair field : fields) visit(field.key, field.value);
    }
};

}  // namespace

std::optional<RCChartResult> parseChartWithFastReader(const Bytes& body,
                                                      const std::optional<std::string>& measureHint) {
    fastjson::PooledParser parser;
    const std::optional<element> document = fastjson::parse(*parser, body);
    if (!document) return std::nullopt;
    return chartreading::ChartReader<FastView>::read(*document, measureHint);
}

}  // namespace zentor
