#pragma once

// The quick road through a library file: simdjson's on-demand parser, reading each value where it
// stands, without building a tree first. It takes only the form the writer gives, every known key
// once, no unknown key, no escape in a key, and whole numbers without fraction or exponent, and
// throws FastPathFailed at anything else. The caller then reads the file again by readRecord, which
// is the authority on what a file means and on what is wrong with it; the quick road never
// accepts a file that road would refuse, and reads the same library from every file it accepts.

#include "RecordCodec.h"

namespace RecordCodec {

// The file is not in the plain form the quick road reads; read it the thorough way.
struct FastPathFailed { };

[[noreturn]] inline void fastPathFailed()
{
    throw FastPathFailed {};
}

template <typename T>
T fastGet(simdjson::simdjson_result<T>&& result)
{
    T value;
    if (std::move(result).get(value) != simdjson::SUCCESS)
        fastPathFailed();
    return value;
}

// The bytes between the quotes of a string value as the file holds them, escapes and all; the
// value is taken.
inline std::string_view fastStringAsWritten(simdjson::ondemand::value& value)
{
    std::string_view token = value.raw_json_token();
    while (
        !token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' || token.back() == '\t'))
        token.remove_suffix(1);
    if (token.size() < 2 || token.front() != '"' || token.back() != '"')
        fastPathFailed();
    fastGet(value.get_raw_json_string());
    return token.substr(1, token.size() - 2);
}

// The text between the quotes of a string value with no escape in it; the value is taken.
inline std::string_view fastPlainString(simdjson::ondemand::value& value)
{
    const std::string_view text = fastStringAsWritten(value);
    if (text.find('\\') != std::string_view::npos)
        fastPathFailed();
    return text;
}

// A text, unescaped and checked by simdjson when it holds an escape.
inline std::string_view fastString(simdjson::ondemand::value& value)
{
    std::string_view token = value.raw_json_token();
    if (token.find('\\') == std::string_view::npos)
        return fastPlainString(value);
    return fastGet(value.get_string());
}

template <typename R>
void readFastRecord(simdjson::ondemand::object object, R& record);

template <typename T, Sharing sharing = Sharing::none, TextRule rule = TextRule::asStored>
void readFastValue(simdjson::ondemand::value& value, T& out)
{
    static_assert(rule == TextRule::asStored || std::is_same_v<T, QString> || std::is_same_v<T, StoredText>,
        "only texts have a rule");
    if constexpr (std::is_same_v<T, QString>) {
        const std::string_view text = fastString(value);
        if (text.empty())
            out = QString();
        else if (sharing == Sharing::shared && SharedTexts::current())
            out = SharedTexts::current()->text(text);
        else
            out = QString::fromUtf8(text.data(), qsizetype(text.size()));
        if constexpr (rule != TextRule::asStored)
            readByRule(out, rule);
    } else if constexpr (std::is_same_v<T, StoredText>) {
        // Kept as the file has it; a text in any other form than the writer's is read the thorough way.
        const std::string_view written = fastStringAsWritten(value);
        if (!JSONWriter::isWrittenForm(written))
            fastPathFailed();
        out = StoredText::keptAsWritten(written);
        // Most such texts are plain, which the rule keeps without reading them.
        if constexpr (rule != TextRule::asStored)
            TextRules::keep(out, rule);
    } else if constexpr (std::is_same_v<T, qint64>) {
        out = fastGet(value.get_int64());
    } else if constexpr (std::is_same_v<T, bool>) {
        out = fastGet(value.get_bool());
    } else if constexpr (std::is_same_v<T, Day>) {
        const auto day = JSONValues::readDay(fastPlainString(value));
        if (!day)
            fastPathFailed();
        out = *day;
    } else if constexpr (std::is_same_v<T, QUuid>) {
        const auto id = JSONValues::readUUID(fastPlainString(value));
        if (!id)
            fastPathFailed();
        out = *id;
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        auto instant = JSONValues::readInstant(fastPlainString(value));
        if (!instant)
            fastPathFailed();
        out = std::move(*instant);
    } else if constexpr (std::is_enum_v<T>) {
        const std::string_view text = fastPlainString(value);
        const QList<QByteArray>& texts = enumTexts<T>();
        for (qsizetype index = 0; index < texts.size(); ++index) {
            if (std::string_view(texts[index].constData(), size_t(texts[index].size())) == text) {
                out = T(index);
                return;
            }
        }
        fastPathFailed();
    } else if constexpr (std::is_same_v<T, QMap<QString, qint64>>) {
        simdjson::ondemand::object object = fastGet(value.get_object());
        out.clear();
        for (auto member : object) {
            simdjson::ondemand::field field = fastGet(std::move(member));
            const QString key = QString::fromUtf8(fastGet(field.unescaped_key()));
            const qint64 counter = fastGet(field.value().get_int64());
            if (out.contains(key))
                fastPathFailed();
            out.insert(key, counter);
        }
    } else if constexpr (IsList<T>::value) {
        simdjson::ondemand::array array = fastGet(value.get_array());
        out = T();
        // Counting first costs one walk over the array's marks and spares moving every record
        // each time a long list grows.
        out.reserve(qsizetype(fastGet(array.count_elements())));
        for (auto element : array) {
            simdjson::ondemand::value item = fastGet(std::move(element));
            readFastRecord(fastGet(item.get_object()), appendForReading(out));
        }
    } else {
        static_assert(Record<T>, "no JSON form for this type");
        readFastRecord(fastGet(value.get_object()), out);
    }
}

template <auto Member, Sharing sharing, TextRule rule>
void readFastMember(simdjson::ondemand::value& value, typename MemberOf<decltype(Member)>::RecordType& record)
{
    using T = typename MemberOf<decltype(Member)>::Value;
    T& out = record.*Member;
    if constexpr (IsOptional<T>::value) {
        if (fastGet(value.is_null())) {
            out.reset();
            return;
        }
        if (!out)
            out.emplace();
        readFastValue<typename T::value_type, sharing, rule>(value, *out);
    } else {
        readFastValue<T, sharing, rule>(value, out);
    }
}

// A key as written, without its quotes; keys with escapes are left to the thorough road.
inline std::string_view fastKey(const simdjson::ondemand::field& field)
{
    const char* const start = field.key().raw();
    const char* end = start;
    while (*end != '"') {
        if (*end == '\\')
            fastPathFailed();
        ++end;
    }
    return std::string_view(start, size_t(end - start));
}

template <typename R>
void readFastRecord(simdjson::ondemand::object object, R& record)
{
    using Order = KeyOrder<R>;
    quint64 seen = 0;
    size_t guess = 0;
    for (auto member : object) {
        simdjson::ondemand::field field = fastGet(std::move(member));
        const std::string_view key = fastKey(field);
        size_t position = guess;
        if (position >= Order::count || Order::fields[Order::sorted[position]].key != key) {
            position = 0;
            while (position < Order::count && Order::fields[Order::sorted[position]].key != key)
                ++position;
            if (position == Order::count)
                fastPathFailed(); // a key the record does not have
        }
        guess = position + 1;
        const size_t index = Order::sorted[position];
        if (seen & (quint64(1) << index))
            fastPathFailed(); // the same key twice
        seen |= quint64(1) << index;
        Order::fields[index].readFast(field.value(), record);
    }
    // Every required key must have been there; optional ones that were not are absent.
    for (size_t index = 0; index < Order::count; ++index) {
        if (seen & (quint64(1) << index))
            continue;
        if (!Order::fields[index].optional)
            fastPathFailed();
        Order::fields[index].read(nullptr, record, Path {});
    }
}

} // namespace RecordCodec
