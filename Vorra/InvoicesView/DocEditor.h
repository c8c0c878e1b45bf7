#pragma once

#include "DraftHandle.h"

#include <QWidget>

class CurrencyCard;
class HeaderCard;
class KTextArea;
class LinesEditor;
class TaxCard;
class Card;

// The form a draft invoice, estimate or credit note is edited in, with no save button: every edit
// is written through the draft handle at once. Top to bottom: the header card, the tax card (under
// the regular GST regime), the currency card (for a foreign currency or client), the lines with
// their totals, and the notes card.
class DocEditor : public QWidget {
    Q_OBJECT
public:
    explicit DocEditor(const DraftHandle& draft, QWidget* parent = nullptr);

    // Reads the draft again; nothing changes once the books hold it no more.
    void refresh();

    const DraftHandle& draft() const { return m_draft; }
    HeaderCard* headerCard() const { return m_header; }

private:
    DraftHandle m_draft;
    HeaderCard* m_header;
    TaxCard* m_tax;
    CurrencyCard* m_currency;
    LinesEditor* m_lines;
    Card* m_notesCard;
    KTextArea* m_notes;
    KTextArea* m_terms = nullptr;
};
