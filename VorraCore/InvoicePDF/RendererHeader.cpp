/*
 * Draws the top of the first page: the seller beside the title and key facts, then the buyer
 * beside the tax treatment. Both sections work in two columns that start at the same height and
 * grow separately, each text call returning the height it took; the shared cursor y then moves
 * below the longer column. The parties come from the snapshots kept in the document where it has
 * them, and from the business settings or the client's record otherwise. header() must run before
 * parties(), which starts at the y it leaves.
 */
#include "InvoicePDF.h"
#include "Renderer.h"

#include "Money/MoneyFormat.h"
#include "Tax/IndianState.h"
#include "Tax/SupplyType.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace InvoicePDF {

namespace {

QString dayText(const Day& day)
{
    return day.formatted(u"d MMM yyyy");
}

// The region's name in the user's language, or the text itself when it names no region.
QString countryName(const QString& country)
{
    // The code is looked up without the blanks around it, but a text that names no region is
    // returned just as it was given.
    const QLocale::Territory territory = QLocale::codeToTerritory(country.trimmed());
    if (territory == QLocale::AnyTerritory)
        return country;
    return QLocale::territoryToString(territory);
}

// The parts of one line of the seller block: a part wraps as a whole (a phone number is never
// broken between its groups) and a separator stays at the end of the line it closes.
QString joinedParts(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts)
        kept.append(QString(part).replace(u' ', QChar(0x00A0)));
    // The blanks before the dot do not break and the two after it do, so a line can wrap only
    // between parts.
    return kept.join(u"\u00A0\u00A0\u00B7  "_s);
}

QString stateText(const IndianState& state)
{
    return state.name + u" ("_s + state.code + u')';
}

} // namespace

// A seller kept in the document wins over the settings, so the name, address and tax ID of such a
// document do not follow later changes to the business.
PartySnapshot Renderer::seller() const
{
    if (d.seller)
        return *d.seller;
    return PartySnapshot(b.name, b.address, b.taxID, b.supplierState(), b.country, b.email);
}

// The same order as for the seller: the buyer kept in the document, then the client's record.
// Absent when there is neither, which parties() shows as "No client chosen".
std::optional<PartySnapshot> Renderer::buyer() const
{
    if (d.billTo)
        return d.billTo;
    if (const auto found = client())
        return PartySnapshot(*found);
    return std::nullopt;
}

void Renderer::header()
{
    const PartySnapshot party = seller();
    const bool india = b.isIndia();

    // Logo: at most 120 points wide and 46 tall, proportions kept.
    double x = margin;
    if (logo && !logo->isNull()) {
        // A logo of 400 by 100 has aspect 4, so the width limit decides: 120 / 4 = 30 tall and 120
        // wide. A square one has aspect 1 and the height limit decides: 46 by 46. The height is
        // taken as at least 1 to keep the division defined.
        const double aspect = double(logo->width()) / std::max(logo->height(), 1);
        const double height = std::min(120 / aspect, 46.0);
        const double width = aspect * height;
        c.draw(*logo, QRectF(margin, y, width, height));
        x = margin + width + 12;
    }
    // The logo and the text share 300 points: beside a logo 120 wide, with its gap of 12, the text
    // keeps 168.
    const double blockWidth = 300 - (x - margin);

    double s = y;
    s += c.text(party.name.isEmpty() ? u"Your business"_s : party.name, sName, x, s, blockWidth) + 3;
    s += c.text(party.address, sSmall, x, s, blockWidth) + 2;
    QStringList identity;
    if (const QString taxID = b.writtenTaxID(party.taxID); !taxID.isEmpty())
        identity.append((india ? u"GSTIN"_s : b.taxIDLabel) + u' ' + taxID);
    if (india && !b.pan.isEmpty())
        identity.append(u"PAN "_s + b.pan);
    if (!identity.isEmpty())
        s += c.text(joinedParts(identity), sSmall, x, s, blockWidth) + 2;
    if (india) {
        if (const auto state = IndianState::of(party.stateCode))
            s += c.text(u"State: "_s + stateText(*state), sSmall, x, s, blockWidth) + 2;
    }
    QStringList contact;
    for (const QString& part : { b.email, b.phone, b.website }) {
        if (!part.isEmpty())
            contact.append(part);
    }
    if (!contact.isEmpty())
        s += c.text(joinedParts(contact), sSmall, x, s, blockWidth);

    // Right column: the title and the key facts.
    const double x0 = pageWidth - margin - 200;
    // The facts start below the title however many lines it took, so r, not a fixed offset,
    // carries the position from row to row.
    double r = y + c.text(title(d, b), sTitle, x0, y, 200) + 4;
    // Name and value share a line, the smaller name set 1.5 points lower. The value's height alone
    // moves r, so a long value that wraps pushes the next row down.
    const auto row = [&](const QString& name, const QString& value) {
        label(name, x0 + 40, r + 1.5, 80);
        r += c.text(value, sStrong.aligned(PDFCanvas::Align::right), x0, r, 200) + 3;
    };
    switch (d.kind) {
    case DocKind::invoice:
        row(u"Invoice no."_s, d.displayNumber());
        row(u"Issued"_s, dayText(d.issueDate));
        row(u"Due"_s, dayText(d.dueDate));
        break;
    case DocKind::estimate:
        row(u"Estimate no."_s, d.displayNumber());
        row(u"Date"_s, dayText(d.issueDate));
        row(u"Valid until"_s, dayText(d.dueDate));
        break;
    case DocKind::creditNote:
        row(u"Note no."_s, d.displayNumber());
        row(u"Issued"_s, dayText(d.issueDate));
        // The invoice a credit note refers to is looked up in the library; when it is not found,
        // both rows about it are left out.
        if (const auto invoice = lib.document(d.linkedID)) {
            row(u"Against"_s, invoice->displayNumber());
            row(u"Invoice date"_s, dayText(invoice->issueDate));
        }
        break;
    }
    if (!d.reference.isEmpty())
        row(u"Reference"_s, d.reference);

    // The line goes below the longer of the two columns, so neither runs into the parties.
    y = std::max(s, r) + 18;
    c.line(QPointF(margin, y), QPointF(pageWidth - margin, y), rule, 0.5);
    y += 14;
}

void Renderer::parties()
{
    const bool india = b.isIndia();
    const double w = (contentWidth - 20) / 2;
    const double top = y;
    const std::optional<Client> found = client();
    // This rests on the client's record, not on the buyer kept in the document: with no record
    // found, the buyer counts as not foreign.
    const bool foreign = found && found->isForeign();

    // Left column: who the document is for.
    double l = top;
    label(d.kind == DocKind::estimate ? u"Prepared for"_s : u"Bill to"_s, margin, l, w);
    // A heading takes a fixed 12 points here, whatever height label() returns, which keeps the
    // first lines of both columns level.
    l += 12;
    if (const auto party = buyer()) {
        l += c.text(party->name, sStrong, margin, l, w) + 2;
        l += c.text(party->address, sBody, margin, l, w) + 2;
        // A buyer without a tax ID is called unregistered only on an Indian business's document,
        // and not when the client is foreign.
        if (const QString taxID = b.writtenTaxID(party->taxID); !taxID.isEmpty())
            l += c.text((india ? u"GSTIN"_s : u"Tax ID"_s) + u' ' + taxID, sBody, margin, l, w) + 2;
        else if (india && !foreign)
            l += c.text(u"Unregistered"_s, sSmall, margin, l, w) + 2;
        if (india) {
            if (const auto state = IndianState::of(party->stateCode))
                l += c.text(u"State "_s + stateText(*state), sSmall, margin, l, w) + 2;
        }
        if (foreign && !party->country.isEmpty())
            l += c.text(u"Country "_s + countryName(party->country), sSmall, margin, l, w) + 2;
    } else {
        l += c.text(u"No client chosen"_s, sBody.colored(ink3), margin, l, w);
    }

    // Right column: the tax treatment.
    const double x = margin + w + 20;
    double r = top;
    // An estimate under the composition regime shows no place of supply; other documents of an
    // Indian business do.
    if (india && !(d.kind == DocKind::estimate && b.regime == TaxRegime::gstComposition)) {
        label(u"Place of supply"_s, x, r, w);
        r += 12;
        // Both conditions are needed: a zero-rated supply to a client who is not foreign still
        // shows the state of its place of supply.
        if (isZeroRated(d.supply) && foreign) {
            r += c.text(u"Outside India (96 \u00B7 Other countries)"_s, sBody, x, r, w) + 2;
        } else if (const auto state = IndianState::of(d.placeOfSupply)) {
            r += c.text(stateText(*state), sBody, x, r, w) + 2;
        }
        r += 6;
    }
    if (b.regime == TaxRegime::gstIndia) {
        label(u"Tax"_s, x, r, w);
        r += 12;
        // Within a union territory that charges UTGST the title names it, as the tax lines do.
        const QString supply = d.supply == SupplyType::intraState && stateTaxName() == u"UTGST"_s
            ? u"Within the state (CGST + UTGST)"_s
            : ::title(d.supply);
        r += c.text(supply + dotSeparator + u"Reverse charge: No"_s, sBody, x, r, w) + 2;
    }
    // The rate matters when the document's currency is not the home currency. An estimate leaves
    // it out, and so does a document whose rate is zero, which would print as a meaningless
    // equation.
    if (cur.code != b.homeCurrency && d.rateMicros > 0 && d.kind != DocKind::estimate) {
        r += 6;
        label(u"Exchange rate"_s, x, r, w);
        r += 12;
        const QString rate = u"1 "_s + cur.code + u" = "_s + MoneyFormat::fxRate(d.rateMicros) + u' ' + b.homeCurrency;
        r += c.text(rate, sBody, x, r, w) + 2;
    }

    y = std::max(l, r) + 16;
}

} // namespace InvoicePDF
