#pragma once

// Every record's fields, in declaration order, with the key each is stored under: the one table of
// each record that the writer, both readers, equality and hashing go through.

#include "RecordCodec.h"

namespace RecordCodec {

template <>
struct RecordFields<TaxSplit> {
    static constexpr std::array list = {
        field<&TaxSplit::cgst>("cgst"),
        field<&TaxSplit::sgst>("sgst"),
        field<&TaxSplit::igst>("igst"),
        field<&TaxSplit::other>("other"),
    };
};

template <>
struct RecordFields<BankDetails> {
    static constexpr std::array list = {
        field<&BankDetails::accountName>("accountName"),
        field<&BankDetails::accountNumber>("accountNumber"),
        field<&BankDetails::bankName>("bankName"),
        field<&BankDetails::ifsc>("ifsc"),
        field<&BankDetails::swift>("swift"),
        field<&BankDetails::iban>("iban"),
    };
};

template <>
struct RecordFields<Business> {
    static constexpr std::array list = {
        field<&Business::name>("name"),
        field<&Business::address>("address"),
        field<&Business::stateCode>("stateCode"),
        field<&Business::country>("country"),
        field<&Business::email>("email"),
        field<&Business::phone>("phone"),
        field<&Business::website>("website"),
        field<&Business::regime>("regime"),
        field<&Business::taxID>("taxID"),
        field<&Business::taxName>("taxName"),
        field<&Business::taxIDLabel>("taxIDLabel"),
        field<&Business::pan>("pan"),
        field<&Business::lutReference>("lutReference"),
        field<&Business::homeCurrency>("homeCurrency"),
        field<&Business::fyStartMonth>("fyStartMonth"),
        field<&Business::defaultTaxBP>("defaultTaxBP"),
        field<&Business::defaultDueDays>("defaultDueDays"),
        field<&Business::bank>("bank"),
        field<&Business::upiID>("upiID"),
        field<&Business::showUPIQR>("showUPIQR"),
        field<&Business::logoFile>("logoFile"),
        field<&Business::signatory>("signatory"),
        field<&Business::terms>("terms"),
        field<&Business::footer>("footer"),
        field<&Business::roundTotals>("roundTotals"),
        field<&Business::accentHex>("accentHex"),
        field<&Business::receiptDateOrder>("receiptDateOrder"),
        field<&Business::mileageRateMinor>("mileageRateMinor"),
        field<&Business::distanceUnit>("distanceUnit"),
    };
};

template <>
struct RecordFields<PartySnapshot> {
    static constexpr std::array list = {
        sharedField<&PartySnapshot::name>("name"),
        sharedField<&PartySnapshot::address>("address"),
        sharedField<&PartySnapshot::taxID>("taxID"),
        sharedField<&PartySnapshot::stateCode>("stateCode"),
        sharedField<&PartySnapshot::country>("country"),
        sharedField<&PartySnapshot::email>("email"),
    };
};

template <>
struct RecordFields<Client> {
    static constexpr std::array list = {
        field<&Client::id>("id"),
        field<&Client::name>("name"),
        field<&Client::contact>("contact"),
        field<&Client::email>("email"),
        field<&Client::phone>("phone"),
        field<&Client::address>("address"),
        field<&Client::stateCode>("stateCode"),
        sharedField<&Client::country>("country"),
        field<&Client::taxID>("taxID"),
        field<&Client::sez>("sez"),
        sharedField<&Client::currency>("currency"),
        field<&Client::dueDays>("dueDays"),
        field<&Client::notes>("notes"),
        field<&Client::archived>("archived"),
    };
};

template <>
struct RecordFields<Project> {
    static constexpr std::array list = {
        field<&Project::id>("id"),
        field<&Project::name>("name"),
        field<&Project::clientID>("clientID"),
        field<&Project::archived>("archived"),
    };
};

template <>
struct RecordFields<CatalogItem> {
    static constexpr std::array list = {
        field<&CatalogItem::id>("id"),
        field<&CatalogItem::name>("name"),
        field<&CatalogItem::detail>("detail"),
        field<&CatalogItem::hsn>("hsn"),
        field<&CatalogItem::unit>("unit"),
        field<&CatalogItem::priceMinor>("priceMinor"),
        field<&CatalogItem::taxBP>("taxBP"),
    };
};

template <>
struct RecordFields<Line> {
    static constexpr std::array list = {
        field<&Line::id>("id"),
        sharedField<&Line::name>("name"),
        sharedField<&Line::detail>("detail"),
        sharedField<&Line::hsn>("hsn"),
        field<&Line::qtyMilli>("qtyMilli"),
        sharedField<&Line::unit>("unit"),
        field<&Line::priceMinor>("priceMinor"),
        field<&Line::discountBP>("discountBP"),
        field<&Line::taxBP>("taxBP"),
        field<&Line::expenseID>("expenseID"),
    };
};

template <>
struct RecordFields<Payment> {
    static constexpr std::array list = {
        field<&Payment::id>("id"),
        field<&Payment::date>("date"),
        field<&Payment::amount>("amount"),
        field<&Payment::tds>("tds"),
        field<&Payment::method>("method"),
        field<&Payment::reference>("reference"),
        field<&Payment::bankTxnID>("bankTxnID"),
    };
};

template <>
struct RecordFields<Document> {
    static constexpr std::array list = {
        field<&Document::id>("id"),
        field<&Document::kind>("kind"),
        field<&Document::state>("state"),
        field<&Document::number>("number"),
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
        field<&Document::notes>("notes"),
        sharedField<&Document::terms>("terms"),
        field<&Document::reference>("reference"),
        field<&Document::payments>("payments"),
        field<&Document::roundOff>("roundOff"),
        field<&Document::linkedID>("linkedID"),
        field<&Document::reason>("reason"),
        field<&Document::sentOn>("sentOn"),
        field<&Document::remindersSent>("remindersSent"),
        field<&Document::lastReminder>("lastReminder"),
        field<&Document::createdAt>("createdAt"),
    };
};

template <>
struct RecordFields<Attachment> {
    static constexpr std::array list = {
        field<&Attachment::id>("id"),
        field<&Attachment::path>("path"),
        field<&Attachment::originalName>("originalName"),
        field<&Attachment::addedAt>("addedAt"),
    };
};

template <>
struct RecordFields<Expense> {
    static constexpr std::array list = {
        field<&Expense::id>("id"),
        field<&Expense::kind>("kind"),
        field<&Expense::date>("date"),
        sharedField<&Expense::vendor>("vendor"),
        sharedField<&Expense::vendorTaxID>("vendorTaxID"),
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
        field<&Expense::notes>("notes"),
        field<&Expense::attachments>("attachments"),
        field<&Expense::distanceMilli>("distanceMilli"),
        field<&Expense::mileageRateMinor>("mileageRateMinor"),
        field<&Expense::recurringID>("recurringID"),
        field<&Expense::bankTxnID>("bankTxnID"),
        field<&Expense::ocrText>("ocrText"),
        field<&Expense::createdAt>("createdAt"),
    };
};

template <>
struct RecordFields<RecurringExpense> {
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

template <>
struct RecordFields<Category> {
    static constexpr std::array list = {
        field<&Category::id>("id"),
        field<&Category::name>("name"),
        field<&Category::symbol>("symbol"),
        field<&Category::colorHex>("colorHex"),
        field<&Category::claimsTax>("claimsTax"),
    };
};

template <>
struct RecordFields<CategoryRule> {
    static constexpr std::array list = {
        field<&CategoryRule::id>("id"),
        field<&CategoryRule::contains>("contains"),
        field<&CategoryRule::categoryID>("categoryID"),
        field<&CategoryRule::vendor>("vendor"),
    };
};

template <>
struct RecordFields<NumberSeries> {
    static constexpr std::array list = {
        field<&NumberSeries::id>("id"),
        field<&NumberSeries::kind>("kind"),
        field<&NumberSeries::name>("name"),
        field<&NumberSeries::pattern>("pattern"),
        field<&NumberSeries::next>("next"),
    };
};

template <>
struct RecordFields<BankAccount> {
    static constexpr std::array list = {
        field<&BankAccount::id>("id"),
        field<&BankAccount::name>("name"),
        field<&BankAccount::currency>("currency"),
    };
};

template <>
struct RecordFields<BankTransaction> {
    static constexpr std::array list = {
        field<&BankTransaction::id>("id"),
        field<&BankTransaction::accountID>("accountID"),
        field<&BankTransaction::date>("date"),
        field<&BankTransaction::text>("text"),
        field<&BankTransaction::amount>("amount"),
        field<&BankTransaction::balance>("balance"),
        field<&BankTransaction::reference>("reference"),
        sharedField<&BankTransaction::source>("source"),
        field<&BankTransaction::expenseID>("expenseID"),
        field<&BankTransaction::invoiceID>("invoiceID"),
        field<&BankTransaction::paymentID>("paymentID"),
        field<&BankTransaction::ignored>("ignored"),
        sharedField<&BankTransaction::categoryHint>("categoryHint"),
        sharedField<&BankTransaction::counterparty>("counterparty"),
    };
};

template <>
struct RecordFields<FXRate> {
    static constexpr std::array list = {
        field<&FXRate::currency>("currency"),
        field<&FXRate::rateMicros>("rateMicros"),
        field<&FXRate::updated>("updated"),
    };
};

template <>
struct RecordFields<Library> {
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
