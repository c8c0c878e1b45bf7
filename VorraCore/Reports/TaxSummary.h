#pragma once

#include "Tax/TaxSplit.h"

// The tax of a period in minor units of the home currency: output tax on issued invoices, the tax
// of issued credit notes (kept positive), and the input tax claimed on expenses.
struct TaxSummary {
    qint64 outputTaxable = 0;
    TaxSplit output;
    qint64 creditNotesTaxable = 0;
    TaxSplit creditNotes;
    TaxSplit input;
    qint64 inputCount = 0; // expenses that contributed to `input`

    // Output tax less the credit notes' tax, component by component.
    TaxSplit netOutput() const { return output - creditNotes; }
    // All four components of the net output less all four of the input; negative when more was
    // claimed than is owed.
    qint64 payable() const;

    bool operator==(const TaxSummary&) const = default;
};

// The same books grouped the way the monthly GST return asks: 3.1(a) outward taxable supplies,
// 3.1(b) zero-rated supplies, 3.1(c) nil-rated and exempt supplies, and 4(A)(5) input tax credit.
struct GSTR3B {
    qint64 outwardTaxable = 0;
    TaxSplit outwardTax;
    qint64 zeroRatedTaxable = 0;
    qint64 zeroRatedIGST = 0;
    qint64 nilExemptTaxable = 0;
    TaxSplit itc; // never holds tax outside GST

    // The tax still to pay per component, without set-off between components and not floored at 0.
    TaxSplit netPayable() const;

    bool operator==(const GSTR3B&) const = default;
};

size_t qHash(const TaxSummary& summary, size_t seed = 0) noexcept;
size_t qHash(const GSTR3B& summary, size_t seed = 0) noexcept;
