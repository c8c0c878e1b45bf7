#pragma once

#include "Books/DocMath.h"

#include <QWidget>

class QCheckBox;
class ThemedLabel;

// The live totals under a draft's lines: the discount, the taxable value (or subtotal), the tax by
// component, the round-off switch and amount, the total (or credit) and, for rupees, the amount in
// words. Every figure is the document arithmetic's, formatted in the draft's currency.
class TotalsColumn : public QWidget {
    Q_OBJECT
public:
    explicit TotalsColumn(QWidget* parent = nullptr);

    // `taxes`: the regime charges tax and the supply type does; `utgst`: the place of supply levies
    // UTGST; `taxName`: the label of tax outside GST.
    void refresh(const Document& draft, const DocTotals& totals, bool taxes, bool utgst, const QString& taxName);

signals:
    void roundOffToggled(bool on);

private:
    // One labelled figure: the label, a dotted leader, the figure. Its widgets are named for `key`:
    // "<key>Row", "<key>Label" and "<key>Value".
    struct Figure {
        QWidget* row;
        ThemedLabel* label;
        ThemedLabel* value;
    };
    static Figure figure(const QString& key, const QString& label);

    Figure m_discount;
    Figure m_taxable;
    Figure m_cgst;
    Figure m_igst;
    Figure m_other;
    QCheckBox* m_round;
    ThemedLabel* m_roundOff;
    ThemedLabel* m_totalLabel;
    ThemedLabel* m_total;
    ThemedLabel* m_words;
};
