#pragma once

#include <QString>
#include <optional>

// The 15-character identifier of a business registered for GST in India: state code, PAN,
// entity character, "Z" and a check character.
namespace GSTIN {

// A text holding a character no one can see (a control, a mark of direction, a character of no
// width) is never a GSTIN, though cleaning would drop that character: the person sees one number
// and the books hold another. Such a text gives the problem `unseenCharacter`, no state and no PAN.
enum class Problem { unseenCharacter, length, format, stateCode, checksum };

// Upper-cased, keeping only letters and numbers.
QString clean(QStringView text);
// The first problem of the text, or none when it is a valid GSTIN: an unseen character first,
// then those of the cleaned text.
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
