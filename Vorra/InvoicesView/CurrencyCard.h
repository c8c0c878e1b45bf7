#pragma once

#include "DraftHandle.h"

#include "Pieces/Card.h"

class CurrencyPicker;
class RateField;
class ThemedLabel;

// The currency a draft is billed in and, for a currency other than the home one, what one unit of
// it is worth at home. The rate is the draft's own: typed here, never fetched, and never written
// to the stored rates.
class CurrencyCard : public Card {
    Q_OBJECT
public:
    explicit CurrencyCard(const DraftHandle& draft, QWidget* parent = nullptr);

    void refresh(const Document& draft, const Business& business);

private:
    DraftHandle m_draft;
    CurrencyPicker* m_currency;
    ThemedLabel* m_per;
    RateField* m_rate;
    ThemedLabel* m_home;
    ThemedLabel* m_hint;
};
