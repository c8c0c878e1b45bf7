/*
 * Gives RecordFields a specialisation for each kind of record, whose list is built at compile time
 * from entries that tie a member to its key. The templates of RecordCodec go through these lists,
 * so one entry both stores a member and makes it count in equality and hash, while a member left
 * out is neither saved nor compared. A specialisation must be declared before any use that would
 * instantiate it, so this header is included above the code that reads or writes records. Place in
 * a list does not settle place in the file: writeLibraryInParts takes its order from KeyOrder.
 */
#pragma once

// Every record's fields, in declaration order, with the key each is stored under: the one table of
// each record that the writer, both readers, equality, hashing and the keeping of texts go through.
// A text a box edits is kept by the rule of that box (TextRule), and the box keeps it by the rule
// given here (TextRules::ruleOf): one line, several lines, or a code, which keeps nothing unseen and
// no blank of any kind. Every field that holds a code is one: a GSTIN or other tax ID wherever it
// stands, a PAN, the LUT's reference, a bank account's number and its bank's codes (IFSC, SWIFT,
// IBAN), a UPI ID and an HSN or SAC code, each a text a payer or a return reads character by
// character. A numbering pattern is a text of one line, and a document's number keeps the blanks its
// series' pattern gave it, as the document was issued with them. A text that comes from a file is
// kept as the text it is shown as (a bank line's narration one line, the text read from a receipt
// several), a file's name as it came.

#include "RecordCodec.h"

namespace RecordCodec {

// No entry here is a text, so none has a TextRule. This is the one record of the header that the
// VORRA_RECORD_HASH lines in RecordTables.cpp leave out, so no operator== or qHash is made for it
// there.
template <>
struct RecordFields<TaxSplit> {
    // The array's type and length are deduced from its entries, so a new entry needs no count
    // changed. Deduction also demands that all entries of a list have one type, whichever of
    // field, textField and sharedField made them.
    static constexpr std::array list = {
        field<&TaxSplit::cgst>("cgst"),
        field<&TaxSplit::sgst>("sgst"),
        field<&TaxSplit::igst>("igst"),
        field<&TaxSplit::other>("other"),
    };
};

template <>
struct RecordFields<BankDetails> {
    // The two names keep the blanks between their words, while the other four are codes: an
    // account number typed as "1234 5678" is kept as "12345678".
    static constexpr std::array list = {
        textField<&BankDetails::accountName, TextRule::line>("accountName"),
        textField<&BankDetails::accountNumber, TextRule::code>("accountNumber"),
        textField<&BankDetails::bankName, TextRule::line>("bankName"),
        textField<&BankDetails::ifsc, TextRule::code>("ifsc"),
        textField<&BankDetails::swift, TextRule::code>("swift"),
        textField<&BankDetails::iban, TextRule::code>("iban"),
    };
};

// Some settings here steer lookups elsewhere: Library::rate and Library::home go by homeCurrency,
// and Library::fy goes by fyStartMonth.
template <>
struct RecordFields<Business> {
    // Entries made with plain field name no TextRule, as with stateCode, country, homeCurrency,
    // logoFile and accentHex. The currency code matters most, since Library::rate compares it
    // exactly and a stray blank would make the home currency look foreign.
    static constexpr std::array list = {
        textField<&Business::name, TextRule::line>("name"),
        textField<&Business::address, TextRule::lines>("address"),
        field<&Business::stateCode>("stateCode"),
        field<&Business::country>("country"),
        textField<&Business::email, TextRule::line>("email"),
        textField<&Business::phone, TextRule::line>("phone"),
        textField<&Business::website, TextRule::line>("website"),
        field<&Business::regime>("regime"),
        textField<&Business::taxID, TextRule::code>("taxID"),
        textField<&Business::taxName, TextRule::line>("taxName"),
        textField<&Business::taxIDLabel, TextRule::line>("taxIDLabel"),
        textField<&Business::pan, TextRule::code>("pan"),
        textField<&Business::lutReference, TextRule::code>("lutReference"),
        field<&Business::homeCurrency>("homeCurrency"),
        field<&Business::fyStartMonth>("fyStartMonth"),
        field<&Business::defaultTaxBP>("defaultTaxBP"),
        field<&Business::defaultDueDays>("defaultDueDays"),
        field<&Business::bank>("bank"),
        textField<&Business::upiID, TextRule::code>("upiID"),
        field<&Business::showUPIQR>("showUPIQR"),
        field<&Business::logoFile>("logoFile"),
        textField<&Business::signatory, TextRule::line>("signatory"),
        textField<&Business::terms, TextRule::lines>("terms"),
        textField<&Business::footer, TextRule::line>("footer"),
        field<&Business::roundTotals>("roundTotals"),
        field<&Business::accentHex>("accentHex"),
        field<&Business::receiptDateOrder>("receiptDateOrder"),
        field<&Business::mileageRateMinor>("mileageRateMinor"),
        field<&Business::distanceUnit>("distanceUnit"),
    };
};

// These six keys have the same text rules as the keys of the same names in Business and Client, so
// a name, address or tax ID is kept alike in all three. A rule changed in one list needs the same
// change in the other two.
template <>
struct RecordFields<PartySnapshot> {
    // The rule of sharedField is optional: stateCode and country give none, just as they have none
    // in Business and Client.
    static constexpr std::array list = {
        sharedField<&PartySnapshot::name, TextRule::line>("name"),
        sharedField<&PartySnapshot::address, TextRule::lines>("address"),
        sharedField<&PartySnapshot::taxID, TextRule::code>("taxID"),
        sharedField<&PartySnapshot::stateCode>("stateCode"),
        sharedField<&PartySnapshot::country>("country"),
        sharedField<&PartySnapshot::email, TextRule::line>("email"),
    };
};

// Library::client finds a record by this id and takes the first match, so ids need to be unique
// within the list; a second client with the same id could never be looked up.
template <>
struct RecordFields<Client> {
    static constexpr std::array list = {
        field<&Client::id>("id"),
        textField<&Client::name, TextRule::line>("name"),
        textField<&Client::contact, TextRule::line>("contact"),
        textField<&Client::email, TextRule::line>("email"),
        textField<&Client::phone, TextRule::line>("phone"),
        textField<&Client::address, TextRule::lines>("address"),
        field<&Client::stateCode>("stateCode"),
        sharedField<&Client::country>("country"),
        textField<&Client::taxID, TextRule::code>("taxID"),
        field<&Client::sez>("sez"),
        sharedField<&Client::currency>("currency"),
        field<&Client::dueDays>("dueDays"),
        textField<&Client::notes, TextRule::lines>("notes"),
        field<&Client::archived>("archived"),
    };
};

// The client is stored by id alone. Library::client gives nothing for an id that no client has, so
// code that follows clientID must allow for an absent client.
template <>
struct RecordFields<Project> {
    static constexpr std::array list = {
        field<&Project::id>("id"),
        textField<&Project::name, TextRule::line>("name"),
        field<&Project::clientID>("clientID"),
        field<&Project::archived>("archived"),
    };
};

// The texts name, detail, hsn and unit have the same rules as in Line, so a text carried from one
// record to the other needs no further tidying. Keep the two lists in step.
template <>
struct RecordFields<CatalogItem> {
    static constexpr std::array list = {
        field<&CatalogItem::id>("id"),
        textField<&CatalogItem::name, TextRule::line>("name"),
        textField<&CatalogItem::detail, TextRule::line>("detail"),
        textField<&CatalogItem::hsn, TextRule::code>("hsn"),
        textField<&CatalogItem::unit, TextRule::line>("unit"),
        field<&CatalogItem::priceMinor>("priceMinor"),
        field<&CatalogItem::taxBP>("taxBP"),
    };
};

template <>
struct RecordFields<Line> {
    // The id is an entry like the rest, so two lines that agree in everything else but have
    // different ids are unequal.
    static constexpr std::array list = {
        field<&Line::id>("id"),
        sharedField<&Line::name, TextRule::line>("name"),
        sharedField<&Line::detail, TextRule::line>("detail"),
        sharedField<&Line::hsn, TextRule::code>("hsn"),
        field<&Line::qtyMilli>("qtyMilli"),
        sharedField<&Line::unit, TextRule::line>("unit"),
        field<&Line::priceMinor>("priceMinor"),
        field<&Line::discountBP>("discountBP"),
        field<&Line::taxBP>("taxBP"),
        field<&Line::expenseID>("expenseID"),
    };
};

// The reference is a line and not a code, so blanks inside it survive: "TXN 42" stays as it is,
// where the code rule would make it "TXN42".
template <>
struct RecordFields<Payment> {
    static constexpr std::array list = {
        field<&Payment::id>("id"),
        field<&Payment::date>("date"),
        field<&Payment::amount>("amount"),
        field<&Payment::tds>("tds"),
        field<&Payment::method>("method"),
        textField<&Payment::reference, TextRule::line>("reference"),
        field<&Payment::bankTxnID>("bankTxnID"),
    };
};

// Documents are written in runs sized by kBytesGuess, which is 4096 for this record, giving
// max(256, 1048576 / 4096) = 256 records a run. For 600 documents that makes (600 + 255) / 256 = 3
// runs of 200. Entries that make a document much larger call for another look at that guess.
template <>
struct RecordFields<Document> {
    // Both terms and notes keep several lines, while number, reference and reason are held to one.
    // The keys billTo, seller, lines and payments hold whole values inside the document and not
    // ids, unlike clientID, seriesID and linkedID.
    static constexpr std::array list = {
        field<&Document::id>("id"),
        field<&Document::kind>("kind"),
        field<&Document::state>("state"),
        textField<&Document::number, TextRule::line>("number"),
        field<&Document::seriesID>("seriesID"),
        field<&Document::issueDate>("issueDate"),
        field<&Document::dueDate>("dueDate"),
        field<&Document::clientID>("clientID"),
        field<&Document::billTo>("billTo"),
        field<&Document::seller>("seller"),
        sharedField<&Document::placeOfSupply>("placeOfSupply"),
        field<&Document::lut>("lut"),
        field<&Document::supply>("supply"),
        sharedField<&Document::currency>("currency"),
        field<&Document::rateMicros>("rateMicros"),
        field<&Document::lines>("lines"),
        textField<&Document::notes, TextRule::lines>("notes"),
        sharedField<&Document::terms, TextRule::lines>("terms"),
        textField<&Document::reference, TextRule::line>("reference"),
        field<&Document::payments>("payments"),
        field<&Document::roundOff>("roundOff"),
        field<&Document::linkedID>("linkedID"),
        textField<&Document::reason, TextRule::line>("reason"),
        field<&Document::sentOn>("sentOn"),
        field<&Document::remindersSent>("remindersSent"),
        field<&Document::lastReminder>("lastReminder"),
        field<&Document::createdAt>("createdAt"),
    };
};

// Neither path nor originalName has a TextRule, because a path must stay exactly as stored to go
// on naming the same file.
template <>
struct RecordFields<Attachment> {
    static constexpr std::array list = {
        field<&Attachment::id>("id"),
        field<&Attachment::path>("path"),
        field<&Attachment::originalName>("originalName"),
        field<&Attachment::addedAt>("addedAt"),
    };
};

// An expense is guessed at 2048 bytes when the library is written in parts, so a run aims at 512
// records: 1000 expenses make (1000 + 511) / 512 = 2 runs of 500.
template <>
struct RecordFields<Expense> {
    // Category, project and client are kept as ids to be looked up in the library, so removing one
    // of those records leaves the id here pointing at nothing until it is cleared.
    static constexpr std::array list = {
        field<&Expense::id>("id"),
        field<&Expense::kind>("kind"),
        field<&Expense::date>("date"),
        sharedField<&Expense::vendor, TextRule::line>("vendor"),
        sharedField<&Expense::vendorTaxID, TextRule::code>("vendorTaxID"),
        field<&Expense::amount>("amount"),
        sharedField<&Expense::currency>("currency"),
        field<&Expense::rateMicros>("rateMicros"),
        field<&Expense::tax>("tax"),
        field<&Expense::taxSplit>("taxSplit"),
        field<&Expense::claimTax>("claimTax"),
        field<&Expense::categoryID>("categoryID"),
        field<&Expense::projectID>("projectID"),
        field<&Expense::clientID>("clientID"),
        field<&Expense::method>("method"),
        field<&Expense::billable>("billable"),
        field<&Expense::rebilledInvoiceID>("rebilledInvoiceID"),
        textField<&Expense::notes, TextRule::lines>("notes"),
        field<&Expense::attachments>("attachments"),
        field<&Expense::distanceMilli>("distanceMilli"),
        field<&Expense::mileageRateMinor>("mileageRateMinor"),
        field<&Expense::recurringID>("recurringID"),
        field<&Expense::bankTxnID>("bankTxnID"),
        textField<&Expense::ocrText, TextRule::lines>("ocrText"),
        field<&Expense::createdAt>("createdAt"),
    };
};

template <>
struct RecordFields<RecurringExpense> {
    // The member is template_ because template is a C++ keyword, but the key has no underscore.
    // The key is what stored files hold, so it must not be changed to match the member.
    static constexpr std::array list = {
        field<&RecurringExpense::id>("id"),
        field<&RecurringExpense::template_>("template"),
        field<&RecurringExpense::frequency>("frequency"),
        field<&RecurringExpense::anchorDay>("anchorDay"),
        field<&RecurringExpense::nextDate>("nextDate"),
        field<&RecurringExpense::endDate>("endDate"),
        field<&RecurringExpense::paused>("paused"),
    };
};

// Only the name has a TextRule; symbol and colorHex are stored without one.
template <>
struct RecordFields<Category> {
    static constexpr std::array list = {
        field<&Category::id>("id"),
        textField<&Category::name, TextRule::line>("name"),
        field<&Category::symbol>("symbol"),
        field<&Category::colorHex>("colorHex"),
        field<&Category::claimsTax>("claimsTax"),
    };
};

// Both texts here have the one-line rule, as do BankTransaction::text and Expense::vendor, so
// comparing them is not upset by line breaks on one side.
template <>
struct RecordFields<CategoryRule> {
    static constexpr std::array list = {
        field<&CategoryRule::id>("id"),
        textField<&CategoryRule::contains, TextRule::line>("contains"),
        field<&CategoryRule::categoryID>("categoryID"),
        textField<&CategoryRule::vendor, TextRule::line>("vendor"),
    };
};

// The order of the stored series matters as well as their fields: Library::defaultSeries returns
// the first one of a kind, so moving another ahead of it changes the default.
template <>
struct RecordFields<NumberSeries> {
    static constexpr std::array list = {
        field<&NumberSeries::id>("id"),
        field<&NumberSeries::kind>("kind"),
        textField<&NumberSeries::name, TextRule::line>("name"),
        textField<&NumberSeries::pattern, TextRule::line>("pattern"),
        field<&NumberSeries::next>("next"),
    };
};

// The currency has no TextRule, as with Business::homeCurrency and FXRate::currency.
template <>
struct RecordFields<BankAccount> {
    static constexpr std::array list = {
        field<&BankAccount::id>("id"),
        textField<&BankAccount::name, TextRule::line>("name"),
        field<&BankAccount::currency>("currency"),
    };
};

// A bank line names its expense, invoice and payment by id, while Expense and Payment each hold a
// bankTxnID. Links are thus stored at both ends, and code that changes one end must see to the
// other.
template <>
struct RecordFields<BankTransaction> {
    // The default guess of 512 bytes applies to this record, so a run aims at 2048 records: 5000
    // lines make 3 runs, cut at 1666 and 3333.
    static constexpr std::array list = {
        field<&BankTransaction::id>("id"),
        field<&BankTransaction::accountID>("accountID"),
        field<&BankTransaction::date>("date"),
        textField<&BankTransaction::text, TextRule::line>("text"),
        field<&BankTransaction::amount>("amount"),
        field<&BankTransaction::balance>("balance"),
        textField<&BankTransaction::reference, TextRule::line>("reference"),
        sharedField<&BankTransaction::source>("source"),
        field<&BankTransaction::expenseID>("expenseID"),
        field<&BankTransaction::invoiceID>("invoiceID"),
        field<&BankTransaction::paymentID>("paymentID"),
        field<&BankTransaction::ignored>("ignored"),
        sharedField<&BankTransaction::categoryHint, TextRule::line>("categoryHint"),
        sharedField<&BankTransaction::counterparty, TextRule::line>("counterparty"),
    };
};

// There is no id: Library::rate finds a record by its currency, and the first of two with the same
// code wins. Rates count in millionths, so 83.5 is stored as 83,500,000.
template <>
struct RecordFields<FXRate> {
    static constexpr std::array list = {
        field<&FXRate::currency>("currency"),
        field<&FXRate::rateMicros>("rateMicros"),
        field<&FXRate::updated>("updated"),
    };
};

// The root of the file, placed last so that the lists of the records it holds are already
// declared.
template <>
struct RecordFields<Library> {
    // The keys "expenses", "documents" and "transactions" are also spelt out in
    // writeLibraryInParts. If one is renamed only here, that list falls through to field.write and
    // is written whole on the calling thread instead of in runs.
    static constexpr std::array list = {
        field<&Library::version>("version"),
        field<&Library::business>("business"),
        field<&Library::clients>("clients"),
        field<&Library::items>("items"),
        field<&Library::categories>("categories"),
        field<&Library::projects>("projects"),
        field<&Library::expenses>("expenses"),
        field<&Library::recurring>("recurring"),
        field<&Library::documents>("documents"),
        field<&Library::series>("series"),
        field<&Library::accounts>("accounts"),
        field<&Library::transactions>("transactions"),
        field<&Library::rules>("rules"),
        field<&Library::rates>("rates"),
        field<&Library::onboarded>("onboarded"),
    };
};

} // namespace RecordCodec
