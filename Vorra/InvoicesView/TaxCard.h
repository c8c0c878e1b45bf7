#pragma once

#include "DraftHandle.h"

#include "Pieces/Card.h"

class QCheckBox;
class Row;
class StatePicker;
class SymbolView;
class ThemedLabel;

// How a draft is taxed under the regular GST regime: its place of supply (or that it is an
// export), the GST treatment that follows with its symbol, the LUT switch for zero-rated supplies,
// and the reminders of what the tax wording needs from the settings.
class TaxCard : public Card {
    Q_OBJECT
public:
    TaxCard(const DraftHandle& draft, DocKind kind, QWidget* parent = nullptr);

    void refresh(const Document& draft, const std::optional<Client>& client, const Business& business);

    // The symbol of the "Tax" row for a supply type.
    static QString symbolFor(SupplyType supply);

private:
    DraftHandle m_draft;
    bool m_creditNote;
    StatePicker* m_state;
    ThemedLabel* m_export;
    SymbolView* m_symbol;
    ThemedLabel* m_title;
    Row* m_lutRow;
    QCheckBox* m_lut;
    ThemedLabel* m_lutHint;
    ThemedLabel* m_gstinHint;
};
