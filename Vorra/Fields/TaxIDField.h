#pragma once

#include "Models/TextRules.h"

#include <QWidget>

class KField;
class SymbolView;
class ThemedLabel;

// The entry of a tax identification number, always in the monospaced font, a box that keeps its text
// by the rule of the field it edits (`rule`, TextRules::ruleOf: a code's, no blank and nothing unseen,
// however the text comes). With the GSTIN check it checks the text as the books keep it as a GSTIN on
// every change (typed or set) and shows the verdict under the box: the problem in brick, or a seal
// and "Valid · " with the state's name in tin. It only reports: what the box holds is what the caller
// gets, through textEdited.
class TaxIDField : public QWidget {
    Q_OBJECT
public:
    // Whether the text is checked as an Indian GSTIN.
    enum class Check { none, gstin };

    TaxIDField(Check check, TextRule rule, const QString& placeholder, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setCheck(Check check);
    KField* field() const { return m_field; }

signals:
    void textEdited(const QString& text);

private:
    void refresh();

    KField* m_field;
    QWidget* m_line;
    SymbolView* m_seal;
    ThemedLabel* m_status;
    Check m_check;
    TextRule m_rule;
};
