#include "TextRules.h"

#include "Models/Library.h"
#include "Support/UnseenText.h"
#include "JSON/RecordFieldLists.h"

namespace TextRules {

QString kept(const QString& text, TextRule rule)
{
    switch (rule) {
    case TextRule::asStored:
        return text;
    case TextRule::line:
        return UnseenText::asOneLine(text);
    case TextRule::lines:
        return UnseenText::printable(text);
    case TextRule::code:
        // Nothing unseen, and no blank of any kind: «27AAPFU0939F1ZV» with a line separator or a
        // space inside is the fifteen characters, not sixteen, and an account number pasted across
        // two lines the digits a payer types.
        return UnseenText::asCode(text);
    }
    return text;
}

bool isKept(const QString& text, TextRule rule)
{
    // Every rule but a code's keeps a text of seen ASCII as it is; a code keeps no space.
    return (rule != TextRule::code && UnseenText::isSeenAscii(text)) || Detail::shared(kept(text, rule), text);
}

bool isKept(const StoredText& text, TextRule rule)
{
    if (rule == TextRule::lines && text.isKeptAsWritten() && StoredText::isPlainWritten(text.asWritten()))
        return true;
    return isKept(text.text(), rule);
}

void keep(StoredText& text, TextRule rule)
{
    if (isKept(text, rule))
        return;
    text = kept(text.text(), rule);
}

template <typename R>
TextRule ruleOf(QString R::*member)
{
    for (const auto& field : TextFields<R>::list) {
        if (field.text && field.text == member)
            return field.rule;
    }
    return TextRule::asStored;
}

template TextRule ruleOf(QString Business::*);
template TextRule ruleOf(QString BankDetails::*);
template TextRule ruleOf(QString Client::*);
template TextRule ruleOf(QString CatalogItem::*);
template TextRule ruleOf(QString Line::*);
template TextRule ruleOf(QString Expense::*);

bool isKept(const Library& books, const Library* before)
{
    return isKept<Library>(books, before);
}

void keep(Library& books, const Library* before)
{
    keep<Library>(books, before);
}

void keep(Expense& expense)
{
    keep<Expense>(expense, nullptr);
}

bool isKept(const BankTransaction& line)
{
    return isKept<BankTransaction>(line, nullptr);
}

void keep(BankTransaction& line)
{
    keep<BankTransaction>(line, nullptr);
}

} // namespace TextRules
