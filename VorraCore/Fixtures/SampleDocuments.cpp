#include "SampleBuilder.h"

#include "Books/BooksError.h"
#include "Books/DocMath.h"
#include "Books/DocumentChanges.h"
#include "Books/DocumentIndex.h"
#include "Books/DocumentStatus.h"
#include "Books/Lifecycle.h"
#include "Books/Payments.h"
#include "Money/MoneyMath.h"

using namespace Qt::Literals::StringLiterals;

namespace Fixtures::SampleBuilder {

namespace {

// Every step goes through the books engine as a user's would; a refused step leaves the library as
// the engine left it and the building goes on. With the sample data none is refused.
template <typename Step>
void attempt(Step step)
{
    try {
        step();
    } catch (const BooksError&) {
    }
}

Line line(const CatalogItem& item, qint64 qtyMilli, const QString& detail, std::optional<qint64> price = std::nullopt)
{
    Line l(item.name, qtyMilli, price.value_or(item.priceMinor), 1800);
    l.hsn = item.hsn;
    l.unit = item.unit;
    l.detail = detail;
    return l;
}

class DocumentMaker {
public:
    DocumentMaker(Library& library, const Day& today)
        : m_library(library)
        , m_today(today)
    {
    }

    // A new invoice for the client dated `daysAgo` before today and due `due` days after that,
    // issued on its own date and marked sent that day when `issue` is true.
    QUuid invoice(const Client& client, qint64 daysAgo, const QList<Line>& lines, bool issue, qint64 due)
    {
        Document d = newDocument(m_library, DocKind::invoice, client, m_today.addingDays(-daysAgo));
        d.dueDate = d.issueDate.addingDays(due);
        d.lines = lines;
        upsert(m_library, d);
        if (issue) {
            attempt([&] { ::issue(m_library, d.id, std::nullopt); });
            if (const qsizetype at = documentIndex(m_library, d.id); at >= 0)
                m_library.documents[at].sentOn = d.issueDate;
        }
        return d.id;
    }

    // A new estimate for the client dated `daysAgo` before today, stored and issued.
    QUuid estimate(const Client& client, qint64 daysAgo, const QList<Line>& lines)
    {
        Document d = newDocument(m_library, DocKind::estimate, client, m_today.addingDays(-daysAgo));
        d.lines = lines;
        upsert(m_library, d);
        attempt([&] { issue(m_library, d.id, std::nullopt); });
        return d.id;
    }

    // Settles the invoice's balance on the day; the TDS share of the taxable value (in basis points)
    // is kept back by the payer, and the amount received is held to `cap` when one is given.
    void pay(const QUuid& invoiceID, qint64 daysAgo, qint64 tdsBP, std::optional<qint64> cap)
    {
        const std::optional<Document> invoice = m_library.document(invoiceID);
        if (!invoice)
            return;
        const qint64 due = balance(m_library, *invoice);
        Payment payment(m_today.addingDays(-daysAgo), due, 0, PaymentMethod::bank);
        if (tdsBP > 0) {
            payment.tds = MoneyMath::mulDiv(DocMath::totals(*invoice).taxable, tdsBP, 10000);
            payment.amount = due - payment.tds;
        }
        if (cap)
            payment.amount = std::min(*cap, due);
        payment.reference = u"NEFT"_s;
        attempt([&] { recordPayment(m_library, payment, invoiceID); });
    }

private:
    Library& m_library;
    Day m_today;
};

} // namespace

QUuid addDocuments(Library& library, const Day& today)
{
    DocumentMaker make(library, today);
    const QList<Client> c = library.clients;
    const QList<CatalogItem> item = library.items;
    const Client& monsoon = c[0];
    const Client& saffron = c[1];
    const Client& harbor = c[2];
    const Client& kavya = c[3];
    const Client& kestrel = c[4];
    const CatalogItem& identity = item[0];
    const CatalogItem& uiDesign = item[1];
    const CatalogItem& illustration = item[2];
    const CatalogItem& retainer = item[3];

    const QUuid i1 = make.invoice(
        monsoon, 170, { line(identity, 1000, u"Logo, colour, type and packaging guidelines"_s) }, true, 15);
    const QUuid i2 = make.invoice(saffron, 140,
        { line(uiDesign, 64000, u"Onboarding and settings flows"_s),
            line(illustration, 2000, u"Empty-state illustrations"_s) },
        true, 15);
    const QUuid i3 = make.invoice(harbor, 118, { line(uiDesign, 40000, u"Marketing site redesign"_s, 4500) }, true, 15);
    const QUuid i4 = make.invoice(monsoon, 90, { line(retainer, 1000, u"July"_s) }, true, 15);
    const QUuid i5 = make.invoice(kavya, 75, { line(illustration, 1000, u"Wedding invitation suite"_s) }, true, 15);
    const QUuid i6 = make.invoice(saffron, 52, { line(uiDesign, 48500, u"Payments and receipts screens"_s) }, true, 15);
    const QUuid i7
        = make.invoice(kestrel, 40, { line(illustration, 3000, u"Magazine spread, 3 pieces"_s, 65000) }, true, 15);
    const QUuid i8 = make.invoice(monsoon, 31, { line(retainer, 1000, u"September"_s) }, true, 15);
    make.invoice(saffron, 12, { line(uiDesign, 22000, u"Design QA and handoff"_s) }, true, 15);
    make.invoice(monsoon, 2, { line(retainer, 1000, u"October"_s) }, true, 15);
    make.invoice(kavya, 0, { line(illustration, 1000, u"Save-the-date card"_s, 950000) }, false, 15);

    make.pay(i1, 160, 0, std::nullopt);
    make.pay(i2, 118, 1000, std::nullopt); // 10 % of the value before tax deducted at source
    make.pay(i3, 100, 0, std::nullopt);
    make.pay(i4, 80, 0, std::nullopt);
    make.pay(i5, 70, 0, std::nullopt);
    make.pay(i7, 20, 0, std::nullopt);
    make.pay(i8, 18, 0, 12'000'000);

    attempt([&] {
        Document note
            = newCreditNote(library, i6, 1'180'000, u"Scope reduced: one screen dropped"_s, today.addingDays(-45));
        note.issueDate = today.addingDays(-45);
        upsert(library, note);
        issue(library, note.id, std::nullopt);
    });

    const QUuid i12 = make.invoice(kavya, 60, { line(illustration, 1000, u"Duplicate — raised twice"_s) }, true, 15);
    attempt([&] { voidDocument(library, i12); });

    make.estimate(saffron, 6,
        { line(uiDesign, 80000, u"Web dashboard, phase 1"_s), line(illustration, 4000, u"Spot illustrations"_s) });
    const QUuid e2 = make.estimate(monsoon, 100, { line(retainer, 6000, u"Six-month retainer"_s) });
    if (const qsizetype at = documentIndex(library, e2); at >= 0) {
        // Accepted and turned into the July retainer invoice.
        library.documents[at].state = DocState::accepted;
        library.documents[at].linkedID = i4;
    }
    return i4;
}

} // namespace Fixtures::SampleBuilder
