#pragma once

#include "ReportContext.h"

#include "Reports/GSTR1.h"
#include "Reports/TaxSummary.h"
#include "Tax/TaxRegime.h"

#include <optional>

class GstTables;
class InvalidGSTINsCard;
class SegmentPicker;
class ThemedLabel;
class VorraButton;

// "Tax": the business's tax for a month, a quarter or the chosen year, stepped back and forth. Under
// regular Indian GST the GST tables, and the chosen year's documents whose buyer's GSTIN the return
// cannot take; under a VAT or sales tax the tax charged, credited and paid
// with what is left to pay or to reclaim; under the composition scheme or without registration a
// sentence with the period's turnover. A note says nothing is filed.
class TaxTab : public ReportTabView {
    Q_OBJECT
public:
    explicit TaxTab(AppModel& model, QWidget* parent = nullptr);

    // The scope and anchor of the period; the screen owns them, as its export follows them.
    void setPeriodChoice(const TaxPeriod& choice);
    void refresh(const ReportContext& context) override;

    QString periodLabel() const;
    QString sentence() const;

    // The lines of the VAT or sales tax card: label and amount, the last one "To pay" or "To reclaim".
    struct Line {
        QString label;
        qint64 amount = 0;

        bool operator==(const Line&) const = default;
    };
    static QList<Line> vatLines(const TaxSummary& summary, const QString& taxName);
    // The sentence under the composition scheme or without registration.
    static QString turnoverSentence(TaxRegime regime, qint64 turnover, const QString& currency);

signals:
    void scopeChosen(int scope);
    void stepRequested(int direction);

private:
    struct Key {
        quint64 revision;
        Period period;
        bool operator==(const Key&) const = default;
    };

    QWidget* vatCardWidget();
    void showVat(const QList<Line>& lines, const QString& currency);

    SegmentPicker* m_scope;
    VorraButton* m_earlier;
    VorraButton* m_later;
    ThemedLabel* m_periodLabel;
    GstTables* m_gst;
    InvalidGSTINsCard* m_invalid;
    QWidget* m_vat = nullptr;
    QList<ThemedLabel*> m_vatLabels;
    QList<ThemedLabel*> m_vatAmounts;
    ThemedLabel* m_sentence;
    TaxPeriod m_choice;

    std::optional<Key> m_key;
    TaxSummary m_summary;
    std::optional<GSTR3B> m_gstr3b;
    std::optional<GSTR1> m_gstr1;
    std::optional<qint64> m_turnover;
    std::optional<Key> m_invalidKey; // the year's
};
