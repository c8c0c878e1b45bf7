/*
 * Edits and display run in opposite directions here: a change the user makes goes out as a small
 * function given to the binding's write, which sets one field of the expense, and display later
 * copies the stored expense back into the widgets. The menu of rates is the one part that keeps
 * state: it is filled on the first display and again when the tax regime changes, and its entries
 * work from the amount that display last recorded. The constructor only builds and connects, so
 * until display has run the menu is empty and the row labels are blank.
 */
#include "ExpenseTaxCard.h"

#include "EditorLayout.h"
#include "ExpenseBinding.h"

#include "Books/Expenses.h"
#include "Fields/KField.h"
#include "Fields/MoneyField.h"
#include "Fields/PullDown.h"
#include "Fields/TaxIDField.h"
#include "Models/Library.h"
#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"
#include "Pieces/ThemedLabel.h"
#include "Tax/TaxRates.h"
#include "Theme/Typo.h"
#include "Views/Row.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The net share is worked out first and the tax is what remains, so net and tax add up to the
// total exactly however the division rounds. A total of 11800 at 1800 basis points gives a net of
// 11800 × 10000 / 11800 = 10000 and a tax of 1800.
qint64 ExpenseTaxCard::taxIncluded(qint64 amount, qint64 basisPoints)
{
    return amount - MoneyMath::mulDiv(amount, 10000, 10000 + basisPoints);
}

QList<qint64> ExpenseTaxCard::offeredRates(bool india)
{
    QList<qint64> rates;
    for (qint64 rate : india ? TaxRates::gst() : TaxRates::common()) {
        // A zero rate would work out a tax of 0, and the menu is shown only while the tax is
        // already 0, so picking it would change nothing.
        if (rate > 0)
            rates.append(rate);
    }
    return rates;
}

ExpenseTaxCard::ExpenseTaxCard(const ExpenseBinding& binding, QWidget* parent)
    : Card(Theme::Space::l, Surface::raised, parent)
    , m_binding(binding)
    , m_tax(new MoneyField(u"INR"_s, u"0.00"_s))
    , m_fromRate(new PullDown(Theme::Typo::small()))
    , m_overTotal(new ThemedLabel(u"More than the total"_s, Theme::Typo::small(), Theme::brick))
    , m_vendorTaxID(new TaxIDField(TaxIDField::Check::gstin, TextRules::ruleOf(&Expense::vendorTaxID), QString()))
    , m_split(new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink2))
    , m_claim(new QCheckBox)
    , m_needsGSTIN(new ThemedLabel(u"Claim needs the vendor’s GSTIN."_s, Theme::Typo::small(), Theme::ink3))
    , m_explanation(new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink3))
{
    setObjectName(u"taxCard"_s);
    m_tax->setFixedWidth(MoneyField::narrowest);
    m_tax->setObjectName(u"taxField"_s);
    m_overTotal->setObjectName(u"overTotal"_s);
    // The slots hold the binding by reference, as does m_binding, so the binding has to outlive
    // the card.
    connect(m_tax, &MoneyField::valueEdited, this,
        [&binding](qint64 value) { binding.write([value](Expense& e) { e.tax = value; }); });
    m_fromRate->setText(u"From rate"_s);
    m_fromRate->setObjectName(u"fromRate"_s);
    m_fromRate->setMenu(new QMenu(m_fromRate));
    // The box is at most 260 wide; the verdict under it has the row's width.
    m_vendorTaxID->field()->setMaximumWidth(260);
    m_vendorTaxID->setObjectName(u"vendorTaxID"_s);
    // The text is captured by reference, which holds only while write runs the function before it
    // returns.
    connect(m_vendorTaxID, &TaxIDField::textEdited, this,
        [&binding](const QString& text) { binding.write([&text](Expense& e) { e.vendorTaxID = text; }); });
    m_split->setObjectName(u"taxSplit"_s);
    m_claim->setObjectName(u"claimTax"_s);
    m_claim->setFont(Theme::Typo::body());
    // The signal is clicked and not toggled, because setChecked in display emits toggled too;
    // showing an expense would then write to it.
    connect(m_claim, &QCheckBox::clicked, this,
        [&binding](bool on) { binding.write([on](Expense& e) { e.claimTax = on; }); });
    m_needsGSTIN->setObjectName(u"claimNeedsGSTIN"_s);
    m_explanation->setWordWrap(true);
    m_explanation->setObjectName(u"claimExplanation"_s);

    m_taxRow = new Row(QString(), kEditorLabelWidth, sideBySide(10, { m_tax, m_fromRate, m_overTotal }));
    m_vendorRow = new Row(QString(), kEditorLabelWidth, m_vendorTaxID);
    m_splitRow = new Row(u"Split"_s, kEditorLabelWidth, m_split);
    m_taxRow->setObjectName(u"taxRow"_s);
    m_vendorRow->setObjectName(u"vendorRow"_s);
    m_splitRow->setObjectName(u"splitRow"_s);
    auto* claim = new QWidget;
    auto* claimColumn = new QVBoxLayout(claim);
    claimColumn->setContentsMargins(0, 0, 0, 0);
    claimColumn->setSpacing(3);
    claimColumn->addWidget(m_claim);
    claimColumn->addWidget(m_needsGSTIN);
    claimColumn->addWidget(m_explanation);
    QVBoxLayout* column = contentLayout();
    column->setSpacing(10);
    column->addWidget(m_taxRow);
    column->addWidget(m_vendorRow);
    column->addWidget(m_splitRow);
    column->addWidget(new Row(QString(), kEditorLabelWidth, claim));
}

void ExpenseTaxCard::buildRates(bool india)
{
    // An empty optional equals neither true nor false, so the first call gets past this test and
    // builds the menu even for the regime outside India.
    if (m_ratesFor == india)
        return;
    m_ratesFor = india;
    QMenu* menu = m_fromRate->menu();
    // Clearing deletes the actions the menu owns, and their connections go with them, so no entry
    // of the other regime stays behind.
    menu->clear();
    for (qint64 rate : offeredRates(india)) {
        // The rate is fixed when the entry is made but the amount is read when it is picked, so
        // moving to another expense needs no new menu.
        connect(menu->addAction(MoneyFormat::rate(rate) + u" included"_s), &QAction::triggered, this, [this, rate] {
            // The amount as the card showed it: the tax is worked out from what the user saw.
            const qint64 amount = m_shownAmount;
            m_binding.write([amount, rate](Expense& e) { e.tax = taxIncluded(amount, rate); });
        });
    }
}

void ExpenseTaxCard::display(const Expense& expense, const Library& library)
{
    const bool india = library.business.isIndia();
    const QString& taxName = library.business.taxName;
    const Currency currency = Currency::of(expense.currency);
    m_shownAmount = expense.amount;
    buildRates(india);

    m_taxRow->setLabel(india ? u"GST paid"_s : taxName + u" paid"_s);
    m_tax->setCurrency(expense.currency);
    m_tax->setValue(expense.tax);
    // Offered only when there is a total to work from and no tax it would overwrite. With a total
    // of 11800 and no tax it shows; once a rate has set the tax to 1800, the next display hides
    // it.
    m_fromRate->setVisible(expense.amount > 0 && expense.tax == 0);
    // The label only warns: the card has written the typed tax whatever its size. A tax equal to
    // the total does not bring it up.
    m_overTotal->setVisible(expense.amount < expense.tax);

    m_vendorRow->setLabel(india ? u"Vendor GSTIN"_s : u"Vendor tax ID"_s);
    m_vendorTaxID->setCheck(india ? TaxIDField::Check::gstin : TaxIDField::Check::none);
    m_vendorTaxID->field()->lineEdit()->setPlaceholderText(india ? u"27ABCDE1234F1Z5"_s : u"Optional"_s);
    m_vendorTaxID->setText(expense.vendorTaxID);

    m_splitRow->setVisible(india && expense.tax > 0);
    // Outside India or without tax the row is hidden, so its old text may stay as it is.
    if (india && expense.tax > 0) {
        const TaxSplit& split = expense.taxSplit;
        // A positive IGST is shown alone, otherwise the two halves are shown: a split with IGST
        // 1800 gives one figure, one with IGST 0, CGST 900 and SGST 900 gives two.
        m_split->setTextIfChanged(split.igst > 0 ? u"IGST "_s + MoneyFormat::string(split.igst, currency)
                                                 : u"CGST "_s + MoneyFormat::string(split.cgst, currency)
                    + u" · SGST "_s + MoneyFormat::string(split.sgst, currency));
    }

    m_claim->setText(india ? u"Claim input tax credit"_s : u"Reclaim this "_s + taxName);
    m_claim->setChecked(expense.claimTax);
    // With no tax the box is greyed but keeps the stored tick, which this card does not clear. The
    // explanation below therefore tests the tax as well as the tick.
    m_claim->setEnabled(expense.tax != 0);
    // Why the tax is not claimed: input tax needs a registered supplier's tax invoice.
    m_needsGSTIN->setVisible(unclaimedForWantOfGSTIN(library, expense));
    m_explanation->setTextIfChanged(expense.claimTax && expense.tax > 0 ? u"Counts as "_s
                + MoneyFormat::string(expense.net(), currency) + u" in your costs; the tax offsets what you owe."_s
                                                                        : u"The full amount counts as a cost."_s);
}
