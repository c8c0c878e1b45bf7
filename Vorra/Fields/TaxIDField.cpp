/*
 * Joins an entry box to a line below it that carries the verdict on its text. Typing, setText and
 * setCheck all end in refresh, which reads the box, asks taxIDVerdict and spreads the answer over
 * the outline, the seal, the words and the accessibility data. Nothing of the verdict is stored,
 * so refresh has to run after any change of the text or of the check.
 */
#include "TaxIDField.h"

#include "Accessibility/Accessible.h"
#include "KField.h"
#include "Models/TextRules.h"
#include "Pieces/SymbolView.h"
#include "Pieces/ThemedLabel.h"
#include "TaxIDVerdict.h"
#include "Theme/Icons.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TaxIDField::TaxIDField(Check check, TextRule rule, const QString& placeholder, QWidget* parent)
    : QWidget(parent)
    , m_field(new KField(placeholder, KField::Font::mono))
    , m_line(new QWidget)
    , m_seal(new SymbolView(QStringLiteral("checkmark.seal"), Icons::sizeFor(11.5), Theme::tin))
    , m_status(new ThemedLabel({}, Theme::Typo::small(), Theme::brick))
    , m_check(check)
    , m_rule(rule)
{
    m_status->setObjectName(QStringLiteral("taxIDStatus"));
    m_status->setWordWrap(true);
    auto* line = new QHBoxLayout(m_line);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    // Held at the top, the seal stays beside the first line when the words wrap.
    line->addWidget(m_seal, 0, Qt::AlignTop);
    line->addWidget(m_status, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(m_field);
    column->addWidget(m_line);
    // Focus given to this widget goes on to the entry box.
    setFocusProxy(m_field);
    m_field->keepAs(rule);

    connect(m_field, &KField::textEdited, this, [this](const QString& text) {
        // Judged before the signal goes out, so that a caller who hears of the text finds its
        // verdict already shown.
        refresh();
        emit textEdited(text);
    });
    refresh();
}

QString TaxIDField::text() const
{
    return m_field->text();
}

void TaxIDField::setText(const QString& text)
{
    m_field->setText(text);
    refresh();
}

void TaxIDField::setCheck(Check check)
{
    // The text stays and is judged anew; with Check::none the verdict is empty and the line goes.
    m_check = check;
    refresh();
}

void TaxIDField::refresh()
{
    // Judged as the books keep it, the text the documents and the exports print.
    const TaxIDVerdict verdict = taxIDVerdict(TextRules::kept(m_field->text(), m_rule), m_check == Check::gstin);
    // The outline and the line are set apart, since a problem can be told before the text is long
    // enough to be marked invalid.
    m_field->setInvalid(verdict.invalid);
    m_line->setVisible(verdict.line != TaxIDVerdict::Line::none);
    m_seal->setVisible(verdict.line == TaxIDVerdict::Line::valid);
    m_status->setColorName(verdict.line == TaxIDVerdict::Line::valid ? Theme::tin : Theme::brick);
    m_status->setTextIfChanged(verdict.text);
    Accessible::setVerdict(m_field->lineEdit(), verdict.text, verdict.invalid);
}
