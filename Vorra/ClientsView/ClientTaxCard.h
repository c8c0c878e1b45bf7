#pragma once

#include "Pieces/Card.h"

#include "Models/Library.h"

#include <QUuid>

#include <functional>
#include <optional>

class AppModel;
class CurrencyPicker;
class KTextArea;
class LinkButton;
class PopUpPicker;
class QCheckBox;
class Row;
class TaxIDField;
class ThemedLabel;

// The client editor's card of tax identity and terms: the GSTIN (or a foreign tax ID), the SEZ
// toggle with the supply new invoices get, the offer to take the GSTIN's state, the currency, the
// client's own payment terms and private notes. Each change is written through the client's actions;
// those of the tax identity bring the client's drafts up to date.
class ClientTaxCard : public Card {
    Q_OBJECT
public:
    ClientTaxCard(AppModel& model, const QUuid& client, QWidget* parent = nullptr);

    // Shows the client as the books hold it now.
    void refresh(const Business& business, const Client& client);

    // The payment terms offered after the business's default, in days.
    static const QList<int>& dueDayChoices();

private:
    // Changes what concerns the client alone.
    void change(const std::function<void(Client&)>& edit);

    AppModel& m_model;
    QUuid m_client;
    Row* m_taxRow;
    TaxIDField* m_taxID;
    Row* m_sezRow;
    QCheckBox* m_sez;
    ThemedLabel* m_note;
    Row* m_hintRow;
    LinkButton* m_hint;
    QString m_hintCode;
    std::optional<QString> m_offered; // the state the offer named at the last refresh
    bool m_shown = false; // refreshed once: what comes up from then on is said
    CurrencyPicker* m_currency;
    PopUpPicker* m_dueDays;
    KTextArea* m_notes;
};
