#pragma once

#include "AppModel/AppModel.h"

#include <QString>
#include <QStringList>

#include <optional>

// The desktop's own ways of doing what the model's platform hooks ask: the mail program, the file
// manager, file and folder dialogs, a confirmation alert and the count of the person's presses. The
// application installs them at start-up; tests, the self-test and the screenshot mode put their own
// hooks in place instead.
void installDesktopHooks(AppModel& model);

namespace DesktopHooks {

// Hands the mail to the mail program: xdg-email with the PDF attached, else, when xdg-email is
// missing or cannot be started, a mailto link (without the attachment). Says whether either took the
// message, and why not.
MailOutcome compose(const Reminder::Draft& draft, const std::optional<QString>& attachment);
// Puts the text on the desktop's clipboard.
void copyText(const QString& text);
// Shows the file or folder selected in the file manager, else opens the folder that holds it.
void reveal(const QString& path);
// The place to save a file, asked with the name proposed; none when cancelled.
std::optional<QString> savePanel(const QString& proposedName, const FileTypes& types);
// A folder, asked with the prompt; none when cancelled.
std::optional<QString> folderPanel(const QString& prompt);
// Existing files of the types, several at once; empty when cancelled.
QStringList openPanel(const FileTypes& types);
// Asks the question with its button and "Cancel"; true only for the button. When the button loses
// something, "Cancel" holds the keyboard and answers Return.
bool alert(const Question& question);

// The parts that decide what the desktop is given, apart from any window or process.

// The recipient as it may be given to xdg-email: one plain address (no leading "-", no white space,
// none of ? & , ; < > ' " #, which the tool or the mail program could read as an option or as
// more fields); none otherwise, and the user fills it in.
std::optional<QString> plainRecipient(const QString& to);
// xdg-email's arguments for the mail, one argument per value, for running without a shell. Empty
// texts are left out (the tool refuses them); line breaks in the subject become blanks.
QStringList xdgEmailArguments(const Reminder::Draft& draft, const std::optional<QString>& attachment);

} // namespace DesktopHooks
