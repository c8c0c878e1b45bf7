#pragma once

#include <QString>

// What the tax ID field shows for a text: in India, the GSTIN check of the cleaned text (letters
// and digits, upper-cased) once it has 15 characters or more, or has 15 and passes, and at once
// when the text holds a character no one sees; elsewhere nothing. The stored text is never changed.
struct TaxIDVerdict {
    enum class Line { none, problem, valid };

    bool invalid = false; // the field's brick outline
    Line line = Line::none;
    QString text; // the problem's message, or "Valid · " and the state's name

    bool operator==(const TaxIDVerdict&) const = default;
};

TaxIDVerdict taxIDVerdict(const QString& text, bool india);
