/*
 * Parses arbitrary bytes as a saved email, checks the counts, lengths, date and attachment names
 * of the result, then runs senderName on the sender it gave.
 */
#include "FuzzFail.h"

#include "Receipts/EmailReceipt.h"

#include <cstdint>

// Any bytes give a message within the reader's limits; a date it gives can be stored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const EmailReceipt::Message message = EmailReceipt::parse(bytes);
    if (message.attachments.size() > EmailReceipt::kMostAttachments)
        fuzzFail("more attachments than the limit");
    if (message.bodyText.size() > EmailReceipt::kLongestBodyText)
        fuzzFail("a body text longer than the limit");
    if (message.date && Day::fromIso(message.date->iso()) != message.date)
        fuzzFail("a message date that cannot be stored");
    for (const EmailReceipt::Part& part : message.attachments) {
        if (part.name.isEmpty())
            fuzzFail("an attachment without a name");
    }
    // The result is dropped on purpose: this call can fail the run just by crashing or throwing.
    EmailReceipt::senderName(message.from);
    return 0;
}
