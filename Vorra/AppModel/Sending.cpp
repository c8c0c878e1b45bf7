#include "AppModel.h"
#include "DocumentActions.h"
#include "ModelActions.h"
#include "OpenBooks.h"
#include "Toast.h"

#include "Books/DocumentIndex.h"
#include "Books/Lifecycle.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// The mail as text the user can paste into a mail of their own.
QString mailText(const Reminder::Draft& mail)
{
    QString text;
    if (!mail.to.isEmpty())
        text += u"To: "_s + mail.to + u'\n';
    return text + u"Subject: "_s + mail.subject + u"\n\n"_s + mail.body;
}

// Says why the mail program did not take the mail, and offers what the user needs to send it
// themselves: its text to copy and the PDF to show. Nothing is recorded as sent.
void mailNotTaken(
    AppModel& model, const Reminder::Draft& mail, const std::optional<QString>& attachment, const QString& reason)
{
    const QString symbol = QString::fromUtf16(ModelActions::kWarningSymbol);
    const QString text
        = reason.isEmpty() ? u"Couldn’t open your mail app."_s : u"Couldn’t open your mail app: "_s + reason + u'.';
    auto copy = [&model, mail] {
        if (model.copyText)
            model.copyText(mailText(mail));
    };
    if (!attachment) {
        Toast::of(model).show(text, symbol, { u"Copy Text"_s, copy });
        return;
    }
    auto showPDF = [&model, path = *attachment] {
        if (model.reveal)
            model.reveal(path);
    };
    Toast::of(model).show(text, symbol, { u"Copy Text"_s, copy }, { u"Show PDF"_s, showPDF });
}
} // namespace

// Sending a document to its client: issued first when it is a draft, composed from the reminder
// texts, handed to the mail program with its PDF, and recorded once the mail program has it.

namespace DocumentActions {

bool email(AppModel& model, const QUuid& id, std::optional<Reminder::Tone> tone, const std::optional<QString>& body,
    const std::optional<QString>& subject)
{
    std::optional<Document> document = OpenBooks::of(model).lib().document(id);
    if (!document)
        return false;
    if (document->state == DocState::draft) {
        if (document->kind == DocKind::estimate) {
            // An estimate is numbered quietly: no "Issued" message and no archive here.
            const auto refusal
                = ModelActions::apply(model, [&id](Library& library) { ::issue(library, id, std::nullopt); });
            if (refusal) {
                ModelActions::showError(model, *refusal);
                return false;
            }
        } else {
            issue(model, id);
        }
        document = OpenBooks::of(model).lib().document(id);
        if (!document || document->state == DocState::draft)
            return false; // issuing said why
    }

    const Day today = Day::today();
    const Reminder::Tone chosen = tone.value_or(
        Reminder::suggestedTone(std::max<qint64>(0, document->dueDate.daysUntil(today)), document->remindersSent));
    Reminder::Draft mail = Reminder::draft(*document, OpenBooks::of(model).lib(), chosen, today);
    if (subject)
        mail.subject = *subject;
    if (body)
        mail.body = *body;
    const std::optional<QString> attachment = archivePDF(model, id);

    const MailOutcome outcome = model.mailer ? model.mailer(mail, attachment) : MailOutcome::notTaken();
    if (!outcome.handedOver) {
        mailNotTaken(model, mail, attachment, outcome.reason);
        return false;
    }

    // Recorded once the mail program has the message, whether or not the user then sends it.
    if (documentIndex(OpenBooks::of(model).lib(), id) < 0)
        return true;
    OpenBooks::of(model).changeLib([&id, &today](Library& library) {
        Document& sent = library.documents[documentIndex(library, id)];
        if (!sent.sentOn) {
            sent.sentOn = today;
        } else {
            ++sent.remindersSent;
            sent.lastReminder = today;
        }
    });
    return true;
}

} // namespace DocumentActions
