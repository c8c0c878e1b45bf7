#pragma once

#include "Models/Library.h"

#include <QImage>
#include <QList>
#include <QString>

// Sample documents of a small Indian business, one of each kind of page the document PDF draws:
// for the PDF tests, the sample pictures and the rendering benchmarks.
namespace InvoiceSamples {

struct Sample {
    QString name; // a file-name stem: "intra-state", "export-lut", …
    Document document;
};

// A GST-registered business in Maharashtra with bank details and a UPI ID, its clients (in
// Maharashtra, in Karnataka, in the United States and in Germany) and, among its documents, every
// sample below, so that a credit note finds its invoice.
Library library();

// The samples, in this order: an intra-state invoice partly paid (code for the balance), an
// inter-state invoice paid in full, an export under a letter of undertaking in US dollars, an
// estimate, a credit note against the intra-state invoice, a draft invoice of 60 lines, an
// invoice in euros with IGST paid, and a void intra-state invoice.
QList<Sample> samples(const Library& library);

// A draft intra-state invoice of `count` lines with HSN/SAC codes, details on some lines and
// discounts on a few.
Document invoiceWithLines(const Library& library, int count);

// A small wordmark logo, 600 × 240 pixels.
QImage logo();

} // namespace InvoiceSamples
