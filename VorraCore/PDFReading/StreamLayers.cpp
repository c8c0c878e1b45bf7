#include "StreamLayers.h"
#include "ObjectTable.h"
#include "PDFCharacters.h"

namespace StreamLayers {

namespace {

using PDFObjects::Value;
using StreamFilters::Filter;

// A number of a dictionary of a filter's parameters as the PDF library reads it: `unwritten` when
// the key is not there, and 0 when its value is no number or leads nowhere.
qint64 integerOf(PDFObjects::Objects& objects, const Value& parameters, QByteArrayView key, qint64 unwritten)
{
    const std::optional<Value> value = objects.memberValue(parameters, key);
    if (!value) {
        // Written, but leading nowhere, it is no number.
        return objects.written(parameters, key) ? 0 : unwritten;
    }
    if (value->kind != Value::Kind::other)
        return 0;
    const QByteArrayView word = value->text.trimmed();
    return word == "true" ? 1 : PDFCharacters::integerOf(word);
}

// The predictor a dictionary of a filter's parameters names.
StreamFilters::Predictor predictorOf(PDFObjects::Objects& objects, const Value& parameters)
{
    return StreamFilters::Predictor::of(integerOf(objects, parameters, "Predictor", 0),
        integerOf(objects, parameters, "Colors", 1), integerOf(objects, parameters, "BitsPerComponent", 8),
        integerOf(objects, parameters, "Columns", 1));
}

} // namespace

StreamFilters::Named of(PDFObjects::Objects& objects, const Value& dictionary)
{
    StreamFilters::Named named;
    const std::optional<Value> filter = objects.memberValue(dictionary, "Filter");
    // With none named, the data is as it stands in the file.
    if (!filter)
        return named;
    const bool aList = filter->kind == Value::Kind::list;
    const std::optional<Value> decodeParameters = objects.memberValue(dictionary, "DecodeParms");
    // The parameters of each filter, as far as any are given.
    QList<std::optional<Value>> parametersOf;
    if (decodeParameters && decodeParameters->kind == Value::Kind::dictionary && !aList)
        parametersOf = { decodeParameters };
    if (decodeParameters && decodeParameters->kind == Value::Kind::list && aList) {
        for (const Value& ofOne : PDFObjects::elements(*decodeParameters)) {
            std::optional<Value> parameters = objects.resolved(ofOne);
            parametersOf.append(parameters && parameters->kind == Value::Kind::dictionary ? parameters : std::nullopt);
        }
    }
    for (const std::optional<Value>& ofOne : std::as_const(parametersOf))
        named.predictors.append(ofOne ? predictorOf(objects, *ofOne) : StreamFilters::Predictor());
    const QList<Value> names = objects.listed(*filter);
    named.tooMany = names.size() > StreamFilters::kMostFilters;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const Value& name = names[i];
        std::optional<Filter> known
            = name.kind == Value::Kind::name ? StreamFilters::filterNamed(name.name) : std::nullopt;
        // A last filter the library undoes no data with (/Crypt, a picture's) it passes over, reading
        // what the filters before it give; with any other before the last, it reads nothing.
        if (!known) {
            named.all = i == names.size() - 1;
            break;
        }
        const std::optional<Value> ofThis = parametersOf.value(i);
        if (*known == Filter::lzw && ofThis && integerOf(objects, *ofThis, "EarlyChange", 1) == 0)
            known = Filter::lzwLate;
        named.filters.append(*known);
    }
    return named;
}

} // namespace StreamLayers
