#include "FormDictionaries.h"
#include "PDFCharacters.h"

#include <algorithm>

using PDFObjects::Value;

FormDictionaries::FormDictionaries(PDFObjects::Objects& objects)
    : m_objects(objects)
{
}

qint32 FormDictionaries::of(const std::optional<Value>& resources)
{
    const std::optional<Value> dictionary = resources ? m_objects.resolved(*resources) : std::nullopt;
    if (!dictionary || dictionary->kind != Value::Kind::dictionary)
        return -1;
    if (const auto known = m_given.constFind(dictionary->text.data()); known != m_given.cend())
        return *known;
    const Given given { dictionaryOf(m_objects.memberValue(*dictionary, "XObject")),
        dictionaryOf(m_objects.memberValue(*dictionary, "Pattern")) };
    const qint32 index = given.forms < 0 && given.patterns < 0 ? -1 : qint32(m_resources.size());
    if (index >= 0)
        m_resources.push_back(given);
    m_given.insert(dictionary->text.data(), index);
    return index;
}

qint32 FormDictionaries::dictionaryOf(const std::optional<Value>& dictionary)
{
    if (!dictionary || dictionary->kind != Value::Kind::dictionary)
        return -1;
    if (const auto known = m_at.constFind(dictionary->text.data()); known != m_at.cend())
        return *known;
    std::vector<Form> forms;
    for (const auto& [written, value] : m_objects.entries(*dictionary)) {
        const Value form = PDFObjects::valueOf(value);
        const qsizetype stream = form.kind == Value::Kind::reference ? m_objects.streamOf(form.number) : qsizetype(-1);
        forms.push_back({ nameOf(written), qint32(stream) });
    }
    std::stable_sort(forms.begin(), forms.end(), [](const Form& a, const Form& b) { return a.name < b.name; });
    const qint32 first = qint32(m_forms.size());
    for (size_t i = 0; i < forms.size(); ++i) {
        const bool last = i + 1 == forms.size() || forms[i + 1].name != forms[i].name;
        if (last && forms[i].stream >= 0)
            m_forms.push_back(forms[i]);
    }
    m_objects.work().spend(qint64(forms.size()) * 8);
    m_dictionaries.push_back({ first, qint32(m_forms.size()) - first });
    m_at.insert(dictionary->text.data(), qint32(m_dictionaries.size() - 1));
    return qint32(m_dictionaries.size() - 1);
}

qint32 FormDictionaries::named(qint32 given, Kind kind, QByteArrayView name) const
{
    if (given < 0)
        return -1;
    const qint32 dictionary
        = kind == Kind::form ? m_resources[size_t(given)].forms : m_resources[size_t(given)].patterns;
    if (dictionary < 0)
        return -1;
    const Run run = m_dictionaries[size_t(dictionary)];
    const auto begin = m_forms.cbegin() + run.first;
    const auto end = begin + run.count;
    const auto found = std::lower_bound(
        begin, end, name, [](const Form& form, QByteArrayView wanted) { return form.name < wanted; });
    return found != end && found->name == name ? found->stream : -1;
}

qint32 FormDictionaries::countIn(qint32 dictionary) const
{
    return dictionary < 0 ? 0 : m_dictionaries[size_t(dictionary)].count;
}

qint32 FormDictionaries::count(qint32 given) const
{
    return given < 0 ? 0 : countIn(m_resources[size_t(given)].forms) + countIn(m_resources[size_t(given)].patterns);
}

qint32 FormDictionaries::streamAt(qint32 given, qint32 index) const
{
    const Given& resources = m_resources[size_t(given)];
    const qint32 forms = countIn(resources.forms);
    const qint32 dictionary = index < forms ? resources.forms : resources.patterns;
    return m_forms[size_t(m_dictionaries[size_t(dictionary)].first + (index < forms ? index : index - forms))].stream;
}

QByteArrayView FormDictionaries::nameOf(QByteArrayView written)
{
    if (!written.contains('#'))
        return written;
    m_decodedNames.push_back(PDFCharacters::decodedName(written));
    return m_decodedNames.back();
}
