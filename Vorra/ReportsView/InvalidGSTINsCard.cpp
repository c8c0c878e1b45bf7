/*
 * Builds a card that lists documents whose tax ID is in question, one text line each, with the
 * reason beneath it in a warning colour where validation finds one. The heading and explanation
 * are laid out once, while the rows sit in a layout of their own that is emptied and refilled
 * whenever a different list comes in. The last list is kept, both to detect a change and to tell
 * whether the card has anything to show.
 */
#include "InvalidGSTINsCard.h"

#include "Views/ScreenPieces.h"

#include "Accessibility/Accessible.h"
#include "Pieces/ThemedLabel.h"
#include "Tax/GSTIN.h"
#include "Theme/Typo.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

InvalidGSTINsCard::InvalidGSTINsCard(QWidget* parent)
    : Card(Theme::Space::l, Surface::raised, parent)
    , m_rows(new QVBoxLayout)
{
    setObjectName(u"invalidGSTINs"_s);
    contentLayout()->setSpacing(8);
    contentLayout()->addWidget(new ThemedLabel(u"GSTIN not valid"_s, Theme::Typo::heading(), Theme::ink));
    auto* sentence = new ThemedLabel(
        u"The GST return counts these as sales to buyers without a GSTIN. An issued document keeps the GSTIN it was issued with: check the number with the buyer, and correct the client\u2019s for what you issue next."_s,
        Theme::Typo::body(), Theme::ink2);
    sentence->setWordWrap(true);
    contentLayout()->addWidget(sentence);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    contentLayout()->addLayout(m_rows);
}

QStringList InvalidGSTINsCard::linesOf(const QList<GSTR1::InvalidGSTIN>& documents)
{
    QStringList lines;
    for (const GSTR1::InvalidGSTIN& document : documents) {
        lines.append(
            QStringList { document.number, document.date.formatted(u"d MMM yyyy"), document.name, document.taxID }.join(
                u" \u00B7 "_s));
    }
    return lines;
}

void InvalidGSTINsCard::setDocuments(const QList<GSTR1::InvalidGSTIN>& documents)
{
    // An equal list leaves the existing labels alone. On a new card an empty list also stops here,
    // as there are no rows to clear.
    if (documents == m_documents)
        return;
    m_documents = documents;
    ScreenPieces::clear(m_rows);
    const QStringList lines = linesOf(documents);
    // lines holds one entry per document in the same order, so one index serves both lists.
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const std::optional<GSTIN::Problem> problem = GSTIN::validate(documents[i].taxID);
        auto* row = new ThemedLabel(lines[i], Theme::Typo::small(), Theme::ink);
        row->setWordWrap(true);
        m_rows->addWidget(row);
        // The reason is worked out afresh from the tax ID, so an ID that validates gets its line
        // without a second one.
        if (problem) {
            auto* why = new ThemedLabel(GSTIN::problemText(*problem), Theme::Typo::small(), Theme::brick);
            why->setWordWrap(true);
            m_rows->addWidget(why);
        }
    }
    Accessible::describe(this, lines.join(u'\n'));
}
