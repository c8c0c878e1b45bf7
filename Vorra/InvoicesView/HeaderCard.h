#pragma once

#include "DraftHandle.h"

#include "Pieces/Card.h"

#include <QList>
#include <QPair>

class DayPicker;
class KField;
class LinkButton;
class PopUpPicker;
class PullDown;
class ThemedLabel;

// The draft editor's first card: whom the document is for (with a way to make a new client), its
// issue day, its due or validity day with the usual terms and the count of days, its reference,
// and for a credit note the invoice it is against and the reason.
class HeaderCard : public Card {
    Q_OBJECT
public:
    HeaderCard(const DraftHandle& draft, DocKind kind, QWidget* parent = nullptr);

    void refresh(const Document& draft);

    PopUpPicker* clientPicker() const { return m_client; }
    // "New…": makes a client and goes to it.
    LinkButton* newClientButton() const { return m_newClient; }

    // The clients offered, in order: those in use and the draft's own, by name in code-point
    // order (stable); "Choose a client" comes before them.
    static QList<Client> offeredClients(const Library& library, const std::optional<QUuid>& own);

private:
    DraftHandle m_draft;
    PopUpPicker* m_client;
    QList<QPair<QUuid, QString>> m_offered;
    // The clients the offer was last made from, and the draft's own.
    QList<Client> m_clientsSeen;
    std::optional<QUuid> m_ownSeen;
    LinkButton* m_newClient;
    DayPicker* m_issue;
    DayPicker* m_due = nullptr;
    PullDown* m_terms = nullptr;
    ThemedLabel* m_count = nullptr;
    KField* m_reference;
    ThemedLabel* m_against = nullptr;
    KField* m_reason = nullptr;
};
