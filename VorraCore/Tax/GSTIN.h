#pragma once

#include <QString>
#include <optional>

// The 15-character identifier of a business registered for GST in India: state code, PAN,
// entity character, "Z" and a check character.
namespace GSTIN {

enum class Problem { length, format, stateCode, checksum };

// Upper-cased, keeping only letters and numbers: a tax ID as every reading of it takes it, without
// the separators a person types and the characters no one sees (UnseenText), which are neither.
QString clean(QStringView text);
// The first problem of the cleaned text, or none when it is a valid GSTIN.
std::optional<Problem> validate(QStringView text);
bool isValid(QStringView text);
// The GSTIN a text stands for: its 15 characters, upper-cased without spaces, hyphens or other
// separators, when the text is a valid GSTIN; none otherwise. The returns and the documents write
// what this gives.
std::optional<QString> of(QStringView text);
QString problemText(Problem problem);
// The check character of 14 characters of the alphabet 0-9, A-Z; absent for anything else.
std::optional<QChar> checkCharacter(QStringView first14);
// The first two characters of the cleaned text when they are a known state code.
std::optional<QString> stateCode(QStringView text);
// Characters 3 to 12 of a cleaned 15-character text.
std::optional<QString> pan(QStringView text);
// A GSTIN with its check character ("0" when none can be computed).
QString make(QStringView state, QStringView pan, QChar entity);

} // namespace GSTIN
