/*
 * Works out which commands a document offers, as buttons and as a grouped menu, from its kind,
 * state, links and balance. Both functions return plain descriptions and carry out nothing, so
 * whoever shows them must map each Command to its action. Neither keeps state between calls.
 */
#include "DocActions.h"

#include "Books/DocumentStatus.h"

using namespace Qt::Literals::StringLiterals;

namespace DocActions {

// The tests run from the most particular case to a fallback, and the first match returns. Drafts
// come first because their next step is issuing, whatever their kind.
QList<Button> buttons(const Library& library, const Document& document, DocStatus status)
{
    if (document.state == DocState::draft) {
        const QString issue = document.kind == DocKind::invoice ? u"Issue Invoice"_s
            : document.kind == DocKind::estimate                ? u"Issue Estimate"_s
                                                                : u"Issue Credit Note"_s;
        return {
            { Command::emailDraft, u"Email…"_s, false, u"Issue, then open an email with the PDF attached"_s, {} },
            { Command::issue, issue, true, {}, QKeySequence(Qt::CTRL | Qt::Key_Return) },
        };
    }
    if (document.kind == DocKind::invoice && document.state == DocState::issued) {
        // One command under three names. Paid is tested before sentOn, so a paid invoice reads
        // "Send Again…" either way; an unpaid one reads "Email…" until it has a sent date and
        // "Remind…" after that.
        const QString send = status == DocStatus::paid ? u"Send Again…"_s
            : !document.sentOn                         ? u"Email…"_s
                                                       : u"Remind…"_s;
        QList<Button> row { { Command::remind, send, false, {}, {} } };
        // Follows the balance, not the status passed in. With nothing due the row has no primary
        // button, which DocDetail::focusTarget allows for by taking the first visible one.
        if (balance(library, document) > 0)
            row.append({ Command::recordPayment, u"Record Payment"_s, true, {},
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P) });
        return row;
    }
    if (document.kind == DocKind::estimate
        && (document.state == DocState::issued || document.state == DocState::accepted
            || document.state == DocState::declined)) {
        QList<Button> row { { Command::remind, u"Email…"_s, false, {}, {} } };
        // A linked estimate already leads to another document, so no second invoice is offered;
        // the menu has "Open" for the linked one instead.
        if (!document.linkedID)
            row.append({ Command::makeInvoice, u"Make Invoice"_s, true, {}, {} });
        return row;
    }
    // What no case above took, such as an issued credit note, can still be saved.
    return { { Command::savePDF, u"Save PDF…"_s, false, {}, {} } };
}

Menu menu(const Library& library, const Document& document)
{
    Menu out;
    out.files.append({ Command::savePDF, u"Save PDF…"_s });
    out.files.append({ Command::print, u"Print…"_s });
    if (document.state != DocState::draft)
        out.files.append({ Command::reveal, u"Show PDF in File Manager"_s });

    if (document.kind != DocKind::creditNote)
        out.changes.append({ Command::duplicate, u"Duplicate"_s });
    if (document.kind == DocKind::invoice && document.state == DocState::issued)
        out.changes.append({ Command::creditNote, u"Credit Note…"_s });
    // Both answers stay on offer after one is given, so an accepted estimate can still be marked
    // declined, until a document is linked to it.
    if (document.kind == DocKind::estimate && document.state != DocState::draft && !document.linkedID) {
        out.changes.append({ Command::markAccepted, u"Mark Accepted"_s });
        out.changes.append({ Command::markDeclined, u"Mark Declined"_s });
    }
    // Looked up rather than trusting the id alone: the item needs the linked document's kind and
    // number, and is left out when the library finds none.
    if (const std::optional<Document> linked = library.document(document.linkedID))
        out.changes.append({ Command::openLinked, u"Open "_s + title(linked->kind) + u' ' + linked->displayNumber() });

    // Drafts are deleted, while documents past that stage are voided. In any other state the group
    // stays empty.
    if (document.state == DocState::draft)
        out.ending.append({ Command::deleteDraft, u"Delete Draft"_s, true });
    else if (document.state == DocState::issued || document.state == DocState::accepted
        || document.state == DocState::declined)
        out.ending.append({ Command::voidDocument, u"Void…"_s, true });
    return out;
}

} // namespace DocActions
