#include "DesktopHooks.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

// Handing a mail to the user's mail program. xdg-email is run with an argument list, never through
// a shell, and is given only values it cannot take for options or extra fields.

namespace {

// How long xdg-email may take to hand over the mail. Some mail programs keep it waiting until
// they quit; one still running by then has the message.
constexpr int kHandOverWaitMs = 3000;

// Runs xdg-email; true when it handed the mail over.
bool runXdgEmail(const QString& program, const QStringList& arguments)
{
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(kHandOverWaitMs)) {
        // Left to run: deleting the process object would end the mail program with it.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool handedOver = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return handedOver;
}

} // namespace

namespace DesktopHooks {

std::optional<QString> plainRecipient(const QString& to)
{
    const std::optional<QString> address = Reminder::linkRecipient(to);
    if (!address || address->startsWith(u'-'))
        return std::nullopt;
    for (const QChar c : u"?&,;<>'\"#"_s) {
        if (address->contains(c))
            return std::nullopt;
    }
    return address;
}

QStringList xdgEmailArguments(const Reminder::Draft& draft, const std::optional<QString>& attachment)
{
    QStringList arguments { u"--utf8"_s };
    QString subject = draft.subject;
    for (QChar& c : subject) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    if (!subject.isEmpty())
        arguments << u"--subject"_s << subject;
    if (!draft.body.isEmpty())
        arguments << u"--body"_s << draft.body;
    if (attachment && !attachment->isEmpty())
        arguments << u"--attach"_s << *attachment;
    if (const std::optional<QString> recipient = plainRecipient(draft.to))
        arguments << *recipient;
    return arguments;
}

bool compose(const Reminder::Draft& draft, const std::optional<QString>& attachment)
{
    const QString program = QStandardPaths::findExecutable(u"xdg-email"_s);
    if (!program.isEmpty() && runXdgEmail(program, xdgEmailArguments(draft, attachment)))
        return true;
    // The link carries no attachment; its recipient is left out unless it is one plain address.
    const std::optional<QUrl> link = Reminder::mailto(draft);
    return link && QDesktopServices::openUrl(*link);
}

} // namespace DesktopHooks
