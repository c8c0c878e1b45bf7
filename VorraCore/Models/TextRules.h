#pragma once

// The rule each text of a record is kept by, and the keeping of a record's texts by the rules its
// table gives its fields: RecordFields (RecordFieldLists.h) for the records of the books, TextFields
// for what the readers of files bring on its way into them. The books keep every text so from the
// moment it enters them, whoever brings it, and read every text so from a file, so that a record as
// stored is the same record after a save and a load.

#include "Models/MemberTypes.h"
#include "Models/RecordList.h"
#include "Models/StoredText.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

struct BankTransaction;
struct Expense;
struct Library;

// How a text field is kept: as it came, or by the rule of the box that edits it (UnseenText), so
// that every use of the text agrees with what a person sees: a text of one line, one of several
// lines, or a code (a tax ID, a PAN, a bank's code or account number, a UPI ID, an HSN or SAC code),
// which keeps no blank of any kind.
enum class TextRule { asStored, line, lines, code };

namespace TextRules {

// The text by the rule; the same text, uncopied, when the rule changes nothing.
QString kept(const QString& text, TextRule rule);
bool isKept(const QString& text, TextRule rule);
bool isKept(const StoredText& text, TextRule rule);
void keep(StoredText& text, TextRule rule);

// What one field of a record does to keep its texts; none for a field that holds no text kept by a
// rule. `before` is the record as it was before a change, its texts kept: a text that is the very
// text it holds (shared with it, not compared) is kept already and not looked at again.
template <typename R>
struct Keeping {
    // Whether the field holds a text kept by a rule: known while compiling, where the functions'
    // addresses below are not comparable under every compiler's checks.
    bool holdsTexts = false;
    // Whether the field's texts are as their rules keep them.
    bool (*isKept)(const R& record, const R* before) = nullptr;
    // Keeps the field's texts by their rules; a text kept already stays as it is, uncopied.
    void (*keep)(R& record, const R* before) = nullptr;
    // The field's rule, and the member it is, where it is a text of its own.
    TextRule rule = TextRule::asStored;
    QString R::*text = nullptr;
};

// The fields of a record with their rules: `static constexpr std::array list` of rows that are, or
// derive from, Keeping<R>. The records of the books have theirs from their RecordFields; what is
// not stored lists its texts with `text<&R::member, rule>()`.
template <typename R>
struct TextFields;

template <typename T>
concept HasTextFields = requires
{
    TextFields<T>::list;
};

namespace Detail {

// Whether two texts are the very same text in memory, which is known without reading either.
inline bool shared(const QString& a, const QString& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}
inline bool shared(const StoredText& a, const StoredText& b)
{
    return a.isSharedWith(b);
}

// Calls visit(index, record, was) for each record of the list that is not the very record the list
// before holds (every record, without a list before), `was` the record of the list before it stands
// for, if any; stops at the first visit that returns false, and says whether none did. A list that
// shares its blocks with the one before has only its other blocks visited; one that is the very list
// before, none. Whatever record `was` is, a text it holds is kept: one that is that very text needs
// no look. In a stretch of a long list that changed, the records before are lined up with those now
// by their ids, so that lines merged in among the stored ones leave these paired with themselves.
template <typename List, typename Visit>
bool everyChanged(const List& list, const List* before, Visit visit)
{
    if constexpr (MemberTypes::IsRecordList<List>::value) {
        if (before) {
            for (const auto& change : list.differencesFrom(*before)) {
                auto record = list.begin() + change.newFrom;
                auto was = before->begin() + change.oldFrom;
                qsizetype left = change.oldCount; // records before not yet lined up
                for (qsizetype k = 0; k < change.newCount; ++k, ++record) {
                    // More records left before than now: some were taken out.
                    while (left > change.newCount - k && was->id != record->id) {
                        ++was;
                        --left;
                    }
                    const auto* paired = left > 0 && was->id == record->id ? &*was : nullptr;
                    if (paired) {
                        ++was;
                        --left;
                    }
                    if (!visit(change.newFrom + k, *record, paired))
                        return false;
                }
            }
            return true;
        }
    } else if (before && list.constData() == before->constData() && list.size() == before->size()) {
        return true;
    }
    auto record = list.begin();
    for (qsizetype i = 0; i < list.size(); ++i, ++record) {
        if (!visit(i, *record, before && i < before->size() ? &before->at(i) : nullptr))
            return false;
    }
    return true;
}

} // namespace Detail

template <typename R>
constexpr bool keepsTexts()
{
    const auto& list = TextFields<R>::list;
    return std::any_of(list.begin(), list.end(), [](const auto& field) { return field.holdsTexts; });
}

// Whether a value of the type can hold a text kept by a rule: a text with one, a record whose table
// gives one, or an optional or a list of those.
template <TextRule rule, typename T>
constexpr bool holdsTexts()
{
    if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, StoredText>)
        return rule != TextRule::asStored;
    else if constexpr (MemberTypes::IsOptional<T>::value || MemberTypes::IsList<T>::value)
        return holdsTexts<rule, typename T::value_type>();
    else if constexpr (HasTextFields<T>)
        return keepsTexts<T>();
    else
        return false;
}

template <typename R>
bool isKept(const R& record, const R* before = nullptr);
template <typename R>
void keep(R& record, const R* before = nullptr);

template <TextRule rule, typename T>
bool valueKept(const T& value, const T* before)
{
    if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, StoredText>) {
        return (before && Detail::shared(value, *before)) || isKept(value, rule);
    } else if constexpr (MemberTypes::IsOptional<T>::value) {
        return !value || valueKept<rule>(*value, before && *before ? &**before : nullptr);
    } else if constexpr (MemberTypes::IsList<T>::value) {
        using Element = typename T::value_type;
        return Detail::everyChanged(value, before,
            [](qsizetype, const Element& record, const Element* was) { return valueKept<rule>(record, was); });
    } else {
        return isKept(value, before);
    }
}

template <TextRule rule, typename T>
void keepValue(T& value, const T* before)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (before && Detail::shared(value, *before))
            return;
        QString text = kept(value, rule);
        if (!Detail::shared(text, value))
            value = std::move(text);
    } else if constexpr (std::is_same_v<T, StoredText>) {
        if (!before || !Detail::shared(value, *before))
            keep(value, rule);
    } else if constexpr (MemberTypes::IsOptional<T>::value) {
        if (value)
            keepValue<rule>(*value, before && *before ? &**before : nullptr);
    } else if constexpr (MemberTypes::IsList<T>::value) {
        // A list shared with another is copied (a block of a long one) only where a record changes.
        using Element = typename T::value_type;
        Detail::everyChanged(
            std::as_const(value), before, [&value](qsizetype i, const Element& record, const Element* was) {
                if (!valueKept<rule>(record, was))
                    keepValue<rule>(value[i], was);
                return true;
            });
    } else {
        keep(value, before);
    }
}

template <auto Member, TextRule rule>
bool memberKept(const typename MemberTypes::MemberOf<decltype(Member)>::RecordType& record,
    const typename MemberTypes::MemberOf<decltype(Member)>::RecordType* before)
{
    return valueKept<rule>(record.*Member, before ? &(before->*Member) : nullptr);
}

template <auto Member, TextRule rule>
void keepMember(typename MemberTypes::MemberOf<decltype(Member)>::RecordType& record,
    const typename MemberTypes::MemberOf<decltype(Member)>::RecordType* before)
{
    keepValue<rule>(record.*Member, before ? &(before->*Member) : nullptr);
}

// How a member keeps its texts: by the rule when it is a text, by its own table when it is a record,
// element by element when it is a list; nothing for a member that holds no such text.
template <auto Member, TextRule rule>
constexpr Keeping<typename MemberTypes::MemberOf<decltype(Member)>::RecordType> keeping()
{
    using T = typename MemberTypes::MemberOf<decltype(Member)>::Value;
    if constexpr (!holdsTexts<rule, T>())
        return {};
    else if constexpr (std::is_same_v<T, QString>)
        return { true, &memberKept<Member, rule>, &keepMember<Member, rule>, rule, Member };
    else
        return { true, &memberKept<Member, rule>, &keepMember<Member, rule>, rule };
}

// A row of a TextFields table: a text member and its rule.
template <auto Member, TextRule rule>
constexpr Keeping<typename MemberTypes::MemberOf<decltype(Member)>::RecordType> text()
{
    static_assert(rule != TextRule::asStored, "a text listed has a rule");
    return keeping<Member, rule>();
}

template <typename R>
bool isKept(const R& record, const R* before)
{
    const auto& list = TextFields<R>::list;
    return std::all_of(
        list.begin(), list.end(), [&](const auto& field) { return !field.isKept || field.isKept(record, before); });
}

template <typename R>
void keep(R& record, const R* before)
{
    for (const auto& field : TextFields<R>::list) {
        if (field.keep)
            field.keep(record, before);
    }
}

// The rule the table of the record gives its text `member` (RecordFieldLists.h, the one place that
// says which fields hold a code): what every box that edits the field keeps of a text however it
// comes (keys, a paste, a drop, a screen reader), and what every check of the field judges, as the
// books keep it; `asStored` for a text the table gives no rule. Given for the records whose texts
// boxes edit.
template <typename R>
TextRule ruleOf(QString R::*member);

// The records of the books, kept where records enter them. With `before`, the books as they were
// before a change (every text kept), only what the change made anew is looked at: a record in a
// block the books share with those before is not, nor a text they share, and a record whose texts
// are kept already is not copied.
bool isKept(const Library& books, const Library* before = nullptr);
void keep(Library& books, const Library* before = nullptr);
void keep(Expense& expense);
bool isKept(const BankTransaction& line);
void keep(BankTransaction& line);

} // namespace TextRules
