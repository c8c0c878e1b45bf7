#pragma once

#include "Books/DocMath.h"
#include "Models/Library.h"

#include <QWidget>

#include <optional>

class AppModel;
class QVBoxLayout;

// The read-only face of a document that is no longer a draft: for whom it is and its total (with
// the home-currency value of a foreign one), its dates and tax treatment (and, for a credit note,
// the invoice it is against), the payments panel of an issued invoice, its lines with the tax, a
// notice when void, and why nothing here can be changed with what to do instead.
class DocSummary : public QWidget {
    Q_OBJECT
public:
    explicit DocSummary(AppModel& model, QWidget* parent = nullptr);

    // Draws the document; the parts are made again when it or the books changed.
    void setDocument(const Document& document);

    // The facts under the header: label and value, in order.
    static QList<QPair<QString, QString>> facts(const Library& library, const Document& document);

private:
    void rebuild(const Document& document);
    QWidget* headerCard(const Document& document, const DocTotals& totals);
    QWidget* linesCard(const Document& document, const DocTotals& totals);

    AppModel& m_model;
    QVBoxLayout* m_column;
    std::optional<Document> m_shown;
    quint64 m_revision = 0;
};
