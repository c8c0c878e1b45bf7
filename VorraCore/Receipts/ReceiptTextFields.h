#pragma once

// The texts a receipt's reading brings, each with the rule the books keep it by (TextRules): the
// words recognised on a picture, an e-mail's fields, and the guess made of them. They are kept so
// where they are made, so that what names them before they reach the books (a message, a file's
// name) agrees with the expense they fill. A file's name is kept as it came.

#include "Models/TextRules.h"
#include "Receipts/EmailReceipt.h"
#include "Receipts/ReceiptGuess.h"
#include "Receipts/TextRecognizer.h"

#include <array>

template <>
struct TextRules::TextFields<TextRecognizer::Run> {
    static constexpr std::array list = { text<&TextRecognizer::Run::text, TextRule::line>() };
};

template <>
struct TextRules::TextFields<EmailReceipt::Message> {
    static constexpr std::array list = {
        text<&EmailReceipt::Message::subject, TextRule::line>(),
        text<&EmailReceipt::Message::from, TextRule::line>(),
        text<&EmailReceipt::Message::bodyText, TextRule::lines>(),
    };
};

template <>
struct TextRules::TextFields<ReceiptGuess> {
    static constexpr std::array list = {
        text<&ReceiptGuess::vendor, TextRule::line>(),
        text<&ReceiptGuess::gstin, TextRule::code>(),
        text<&ReceiptGuess::currency, TextRule::code>(),
        text<&ReceiptGuess::text, TextRule::lines>(),
    };
};
