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

// Why xdg-email did not hand the mail over, from its exit status.
QString failureOf(int status)
{
    switch (status) {
    case 1:
        return u"the mail tool refused the message"_s;
    case 2:
        return u"the PDF to attach is missing"_s;
    case 3:
        return u"no mail program is set up"_s;
    case 4:
        return u"the mail program didn’t start"_s;
    case 5:
        return u"the PDF to attach can’t be read"_s;
    default:
        return u"xdg-email stopped with status "_s + QString::number(status);
    }
}

// Runs xdg-email and says whether it handed the mail over; nothing when it could not be started.
std::optional<MailOutcome> runXdgEmail(const QString& program, const QStringList& arguments)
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
        return std::nullopt;
    }
    if (!process->waitForFinished(kHandOverWaitMs)) {
        // Left to run: deleting the process object would end the mail program with it.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return MailOutcome::taken();
    }
    const MailOutcome outcome = process->exitStatus() != QProcess::NormalExit
        ? MailOutcome::notTaken(u"xdg-email stopped unexpectedly"_s)
        : process->exitCode() == 0 ? MailOutcome::taken()
                                   : MailOutcome::notTaken(failureOf(process->exitCode()));
    delete process;
    return outcome;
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

MailOutcome compose(const Reminder::Draft& draft, const std::optional<QString>& attachment)
{
    // xdg-email that ran has tried every way the desktop has, the mail link included: its answer
    // stands.
    const QString program = QStandardPaths::findExecutable(u"xdg-email"_s);
    if (!program.isEmpty()) {
        if (const std::optional<MailOutcome> ran = runXdgEmail(program, xdgEmailArguments(draft, attachment)))
            return *ran;
    }
    // Else the mail link, which carries no attachment; its recipient is left out unless it is one
    // plain address.
    const std::optional<QUrl> link = Reminder::mailto(draft);
    if (link && QDesktopServices::openUrl(*link))
        return MailOutcome::taken();
    return MailOutcome::notTaken(program.isEmpty() ? u"xdg-email isn’t installed and nothing opens mail links"_s
                                                   : u"xdg-email couldn’t be started"_s);
}

} // namespace DesktopHooks
