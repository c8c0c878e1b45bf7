/*
 * Works out the money of a list of documents and carries it over from one state of the list to the
 * next. A full build sums the credits per invoice first and then works out the money of each
 * document with them. updatedTo instead patches a copy of the old credits and money along the
 * differences between the two lists. A position indexes both the list and the money, so the two
 * must keep the same length and order.
 */
#include "DocumentFigures.h"

#include "DocMath.h"
#include "Money/MoneyMath.h"

#include <QSet>

DocumentFigures::DocumentFigures(const Library& library)
    : m_documents(library.documents)
{
    auto data = std::make_shared<Data>();
    // The credits need a pass of their own, as a credit note may stand after the invoice it names.
    for (const Document& document : library.documents) {
        if (countsAsCredit(document))
            data->credits[*document.linkedID] += DocMath::total(document);
    }
    data->money.reserve(size_t(m_documents.size()));
    for (const Document& document : library.documents) {
        const auto credit = data->credits.constFind(document.id);
        data->money.push_back(money(document, credit == data->credits.cend() ? 0 : MoneyMath::saturate(*credit)));
    }
    m_data = std::move(data);
}

bool DocumentFigures::answersFor(const Library& library) const
{
    return m_data && m_documents.isSharedWith(library.documents);
}

DocumentFigures DocumentFigures::updatedTo(const Library& library) const
{
    if (!m_data)
        return DocumentFigures(library);
    DocumentFigures next;
    next.m_documents = library.documents;
    const QList<RecordList<Document>::Difference> differences = library.documents.differencesFrom(m_documents);
    if (differences.isEmpty()) {
        next.m_data = m_data;
        return next;
    }
    // Documents that only went away do not count here. In a list of 10, 6 new documents lead to a
    // full build, while 5 are patched in.
    qsizetype changed = 0;
    for (const auto& difference : differences)
        changed += difference.newCount;
    if (changed > library.documents.size() / 2)
        return DocumentFigures(library);

    // The credit notes that went and came move their totals between invoices.
    auto data = std::make_shared<Data>();
    data->credits = m_data->credits;
    QSet<QUuid> credited;
    for (const auto& difference : differences) {
        for (qsizetype k = 0; k < difference.oldCount; ++k) {
            const Document& gone = m_documents.at(difference.oldFrom + k);
            if (countsAsCredit(gone)) {
                // The sums are held in 128 bits and not saturated, so taking a total off undoes
                // exactly what adding it did.
                data->credits[*gone.linkedID] -= at(difference.oldFrom + k).total;
                credited.insert(*gone.linkedID);
            }
        }
        for (qsizetype k = 0; k < difference.newCount; ++k) {
            const Document& came = library.documents.at(difference.newFrom + k);
            if (countsAsCredit(came)) {
                data->credits[*came.linkedID] += DocMath::total(came);
                credited.insert(*came.linkedID);
            }
        }
    }
    // creditsOf gives 0 for a missing entry too, so dropping these changes no answer and keeps
    // spent ids from piling up.
    for (const QUuid& invoice : std::as_const(credited)) {
        if (data->credits.value(invoice) == 0)
            data->credits.remove(invoice);
    }
    // Set before the money is filled, because creditsOf reads the credits through next.m_data;
    // `data` points to the same object and goes on filling it.
    next.m_data = data;

    // The documents between the stretches keep their figures; those in them are worked out.
    data->money.reserve(size_t(library.documents.size()));
    qsizetype oldAt = 0;
    for (const auto& difference : differences) {
        // With five old documents and the one at position 2 replaced, this copies 0 and 1, the
        // loop below works out the new 2, and the insert after the last difference copies 3 and 4.
        data->money.insert(
            data->money.end(), m_data->money.begin() + oldAt, m_data->money.begin() + difference.oldFrom);
        for (qsizetype k = 0; k < difference.newCount; ++k) {
            const Document& document = library.documents.at(difference.newFrom + k);
            data->money.push_back(money(document, next.creditsOf(document.id)));
        }
        oldAt = difference.oldFrom + difference.oldCount;
    }
    data->money.insert(data->money.end(), m_data->money.begin() + oldAt, m_data->money.end());

    // Invoices whose credits changed owe another balance.
    if (!credited.isEmpty()) {
        for (qsizetype i = 0; i < library.documents.size(); ++i) {
            const Document& document = library.documents.at(i);
            if (document.kind == DocKind::invoice && credited.contains(document.id))
                data->money[size_t(i)] = money(document, next.creditsOf(document.id));
        }
    }
    return next;
}

qint64 DocumentFigures::creditsOf(const QUuid& invoice) const
{
    const auto found = m_data->credits.constFind(invoice);
    return found == m_data->credits.cend() ? 0 : MoneyMath::saturate(*found);
}

DocStatus DocumentFigures::status(qsizetype position, const Day& today) const
{
    // The leading :: is needed, as the member's own name hides the free function.
    return ::status(m_documents.at(position), at(position), today);
}

qint64 DocumentFigures::daysOverdue(qsizetype position, const Day& today) const
{
    return ::daysOverdue(m_documents.at(position), at(position), today);
}
