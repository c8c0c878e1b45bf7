#pragma once

#include "Pieces/Card.h"

class ExpenseBinding;
class MoneyField;
class QCheckBox;
class PullDown;
class Row;
class TaxIDField;
class ThemedLabel;
struct Expense;
struct Library;

// The tax inside an expense's total: the amount (typed, or worked out from a rate while it is 0),
// the vendor's tax number, the GST split the model keeps in step (India only), and whether the tax
// is claimed back, with why not when a GST claim lacks the vendor's valid GSTIN. The card computes
// no split: it shows the stored one.
class ExpenseTaxCard : public Card {
    Q_OBJECT
public:
    explicit ExpenseTaxCard(const ExpenseBinding& binding, QWidget* parent = nullptr);

    void display(const Expense& expense, const Library& library);

    // The tax contained in a total that includes tax at a rate in basis points.
    static qint64 taxIncluded(qint64 amount, qint64 basisPoints);
    // The rates the "From rate" menu offers, in order.
    static QList<qint64> offeredRates(bool india);

private:
    void buildRates(bool india);

    const ExpenseBinding& m_binding;
    MoneyField* m_tax;
    PullDown* m_fromRate;
    ThemedLabel* m_overTotal;
    TaxIDField* m_vendorTaxID;
    ThemedLabel* m_split;
    QCheckBox* m_claim;
    ThemedLabel* m_needsGSTIN; // why the tax is not claimed, while the vendor's valid GSTIN is missing
    ThemedLabel* m_explanation;
    Row* m_taxRow;
    Row* m_vendorRow;
    Row* m_splitRow;
    std::optional<bool> m_ratesFor; // the regime the menu was built for
    qint64 m_shownAmount = 0; // the amount the card was last drawn with
};
