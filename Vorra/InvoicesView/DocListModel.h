#pragma once

#include "AppModel/RecordRows.h"
#include "AppModel/Screen.h"
#include "Books/DocumentFigures.h"
#include "Models/Document.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <optional>

class AppModel;

// The rows of the document list: the model's list of documents (its kind, filter, search and
// order), with what each row shows worked out when the row is first drawn (totals and statuses
// read from the model's document figures) and kept until the books change. A refresh tells the view precisely what
// moved: the stretch between the unchanged first and last rows is removed and inserted again, and the rest is told to
// redraw.
class DocListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, PartyRole, NumberRole, DayRole, TotalRole, StatusRole };

    // What one row shows.
    struct Row {
        QUuid id;
        QString party; // "No client" when there is none
        QString number; // "Draft" while unnumbered
        QString day; // "7 Mar"
        QString total; // in the document's own currency
        DocStatus status = DocStatus::draft;
        // The party and day cut to fit, for the width they were last cut for.
        mutable QString fittedParty;
        mutable QString fittedDay;
        mutable int fittedWidth = -1;
    };

    explicit DocListModel(AppModel& model, QObject* parent = nullptr);

    // Takes the model's list as it is now.
    void refresh();

    const DocumentRows& documents() const { return m_documents; }
    const Row& row(int index) const;
    // The row of the document, or -1 when it is not listed.
    int rowOf(const std::optional<QUuid>& id) const;
    // The sum of what is still owed on the listed invoices, in the home currency.
    qint64 owed() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // Takes a change of the books that touched only drafts, and nothing that decides where or
    // whether they are listed, without working the list out again; false when it cannot.
    bool refreshInPlace(const Library& library, const Day& today);
    void remember(const Library& library);

    AppModel& m_model;
    DocumentRows m_documents;
    DocumentFigures m_figures; // of the books the rows read
    quint64 m_revision = 0;
    Day m_today;
    bool m_fresh = false; // m_revision and m_today describe the rows held
    // What the list was last worked out from.
    DocKind m_kind = DocKind::invoice;
    DocFilter m_filter = DocFilter::all;
    QString m_search;
    RecordList<Document> m_seen;
    QList<Client> m_seenClients;
    QString m_seenHome;
    mutable QHash<int, Row> m_rows;
    mutable std::optional<qint64> m_owed;
};
