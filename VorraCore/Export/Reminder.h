#pragma once

#include "Models/Library.h"
#include "Support/EnumCases.h"

#include <QString>
#include <QUrl>
#include <optional>

// The e-mail that goes with a document: the first mail with an invoice or an estimate, and the
// payment reminders of an invoice in three tones. It writes text only; sending and recording the
// sending belong to the caller.
namespace Reminder {

enum class Tone { friendly, firm, final };

QString rawValue(Tone tone);
QString title(Tone tone);

// A mail ready for the composer.
struct Draft {
    QString to; // may be empty
    QString subject;
    QString body; // lines end in a line feed

    bool operator==(const Draft&) const = default;
};

// The tone to start from: final after two reminders or a month late, firm after one reminder or a
// week late, friendly before.
Tone suggestedTone(qint64 daysOverdue, qint64 sent);

// The mail for one document of the library on a day, in a tone. Missing data falls back to
// "Draft", "there" and "Me"; never fails.
Draft draft(const Document& document, const Library& library, Tone tone, const Day& today);

// The recipient as it may stand in a mailto link: one plain address, with no blanks, control
// characters, quotes, brackets or separators that could name a second recipient; absent otherwise.
std::optional<QString> linkRecipient(const QString& to);

// A mailto link that a mail client reads back as exactly the draft's recipient, subject and body:
// every character other than letters, digits and "-._~" percent-encoded (so "+" is "%2B"). A
// recipient that is not one plain address is left out for the user to fill in, and line breaks
// and other control characters in the subject become blanks, so nothing in the draft can add a
// header or a recipient. Absent only when no link can be formed.
std::optional<QUrl> mailto(const Draft& draft);

} // namespace Reminder

template <>
const QList<Reminder::Tone>& allCases<Reminder::Tone>();
