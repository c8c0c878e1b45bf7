#pragma once

#include "Books/DocMath.h"
#include "Money/Day.h"
#include "Tax/TaxSplit.h"

#include <QList>
#include <QString>
#include <QUuid>

// The outward supplies of a period laid out in the tables of the GST return of sales. Amounts are
// minor units of the home currency; quantities are thousandths as on the lines.
struct GSTR1 {
    // One invoice at one rate, to a registered buyer (one whose tax ID is a valid GSTIN: B2B) or a
    // large inter-state sale to an unregistered one (B2CL).
    struct B2B {
        QUuid id; // the invoice's, shared by its rows
        QString gstin; // the 15 characters of the buyer's valid GSTIN (GSTIN::of), empty for B2CL
        QString name;
        QString number; // "Draft" when there is none
        Day date;
        qint64 value = 0; // the whole invoice's total, repeated on each row
        QString pos; // place of supply, "96" when there is none
        qint64 rateBP = 0;
        qint64 taxable = 0;
        TaxSplit tax;

        bool operator==(const B2B&) const = default;
    };

    // Other sales to unregistered buyers, summed by place of supply and rate.
    struct B2CS {
        QString pos;
        qint64 rateBP = 0;
        qint64 taxable = 0;
        TaxSplit tax;

        // "29|1800"
        QString id() const;

        bool operator==(const B2CS&) const = default;
    };

    // One zero-rated invoice to a foreign client at one rate.
    struct Export {
        QUuid id;
        QString number;
        Day date;
        qint64 value = 0;
        bool withPayment = false; // IGST paid rather than supplied under bond or LUT
        qint64 rateBP = 0;
        qint64 taxable = 0;
        qint64 igst = 0;

        bool operator==(const Export&) const = default;
    };

    // One issued credit note, whole, with positive amounts: to a registered buyer (CDNR), or to an
    // unregistered one against a large inter-state sale or an export (CDNUR). Credit notes against
    // other sales to unregistered buyers are netted into B2CS instead.
    struct Note {
        QUuid id;
        QString number;
        Day date;
        qint64 value = 0; // the whole note's total, tax and round-off included, positive
        QString gstin; // as in B2B: the buyer's valid GSTIN, empty in CDNUR
        QString name; // from the credit note's own bill-to copy, empty when it has none
        QString against; // the credited invoice's number, empty when it is not in the books
        qint64 taxable = 0;
        TaxSplit tax;
        // In CDNUR, the kind of sale credited: "B2CL", "EXPWP" (export with IGST paid) or "EXPWOP"
        // (export under bond or LUT); empty in CDNR.
        QString type;

        bool operator==(const Note&) const = default;
    };

    // An issued invoice or credit note to a buyer in India whose tax ID, read as it is seen, is no
    // valid GSTIN: the return takes the buyer as one without a GSTIN (B2CS or B2CL, CDNUR), though
    // the document names a tax ID.
    struct InvalidGSTIN {
        QUuid id;
        DocKind kind = DocKind::invoice;
        QString number; // "Draft" when there is none
        Day date;
        QString name; // the buyer's
        QString taxID; // as the books hold it

        bool operator==(const InvalidGSTIN&) const = default;
    };
    // The buyer's tax ID of a document as the return takes it (its bill-to copy's, else its
    // client's) when it is one the return cannot take: a buyer in India and a tax ID that is no
    // valid GSTIN. None for a buyer without one, or abroad.
    static std::optional<QString> invalidGSTINOf(const Document& document, const Client* client);

    // The documents of one kind numbered in the period, void ones included.
    struct Documents {
        QString first;
        QString last;
        qint64 count = 0;
        qint64 voided = 0;

        bool operator==(const Documents&) const = default;
    };

    QList<B2B> b2b;
    QList<B2B> b2cl;
    QList<B2CS> b2cs; // by place of supply, then rate; net of the credit notes against them
    QList<Export> exports;
    QList<Note> cdnr;
    QList<Note> cdnur;
    // By code, then rate; net of credit notes. A service's row (see isService) has no quantity and
    // the unit "NA"; a row of goods keeps the unit of its first line.
    QList<HSNGroup> hsn;
    qint64 nilTaxable = 0; // net of the credit notes netted into B2CS
    Documents documents; // the invoices
    Documents creditNoteDocuments; // the credit notes, a line of their own

    // A code of services (SAC): they all begin with 99, which no chapter of goods does.
    static bool isService(const QString& code);
    // The unit quantity code the return takes for services, which it counts without a quantity.
    static QString serviceUnit() { return QStringLiteral("NA"); }
    // The quantity of an HSN summary row as the return takes it: "2.5 kg" for goods, "NA" for services.
    static QString quantityText(const HSNGroup& row);

    bool operator==(const GSTR1&) const = default;
};

size_t qHash(const GSTR1::B2B& row, size_t seed = 0) noexcept;
size_t qHash(const GSTR1::B2CS& row, size_t seed = 0) noexcept;
size_t qHash(const GSTR1::Export& row, size_t seed = 0) noexcept;
size_t qHash(const GSTR1::Note& row, size_t seed = 0) noexcept;
