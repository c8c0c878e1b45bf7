/*
 * Picks out the issued invoices with money still due, words them as display rows and draws them as
 * a card. rowsOf is static and works from the books it is given, while setContent takes such rows
 * with a ready-worded total and rebuilds the widgets when the rows differ from those held. A row's
 * two click targets carry the invoice's id and write to the model's screen state and selection;
 * the card itself opens nothing.
 */
#include "WaitingOnCard.h"

#include "Pieces/Surfaces.h"
#include "Views/ScreenPieces.h"

#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Money/MoneyFormat.h"
#include "Pieces/ClickArea.h"
#include "Pieces/FitLabel.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The buyer frozen into the invoice when it was issued, else its client's name, else "—".
QString clientName(const Library& library, const Document& document)
{
    // The frozen buyer wins whenever there is one, even with an empty name: the client record is
    // not consulted then.
    if (document.billTo)
        return document.billTo->name;
    if (const std::optional<Client> client = library.client(document.clientID))
        return client->name;
    return u"\u2014"_s;
}

} // namespace

WaitingOnCard::WaitingOnCard(AppModel& model, QWidget* parent)
    : Card(Theme::Space::l, Surface::raised, parent)
    , m_model(model)
    , m_total(new ThemedLabel({}, Theme::Typo::amountStrong(), Theme::ink2))
    , m_list(new QVBoxLayout)
{
    setObjectName(u"waitingOn"_s);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(new ThemedLabel(u"Waiting on"_s, Theme::Typo::heading(), Theme::ink));
    header->addStretch(1);
    header->addWidget(m_total);
    contentLayout()->setSpacing(10);
    contentLayout()->addLayout(header);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(10);
    contentLayout()->addLayout(m_list);
}

QList<WaitingOnCard::Row> WaitingOnCard::rowsOf(const Library& library, const Day& today, const DocumentFigures& known)
{
    // The figures are looked up by position in library.documents, so they must be brought up to
    // this same library before the first lookup.
    const DocumentFigures figures = known.updatedTo(library);
    // An invoice with money due is late exactly when its due date has passed. Late ones first, then
    // by due date, then in the books' order: the first few of that order, without sorting the rest.
    struct Owed {
        // Points into library.documents, which this function does not change, so the pointers hold
        // until it returns.
        const Document* document;
        qint64 balance;
        bool late;
        qsizetype position;
    };
    // partial_sort is not stable, so the position settles ties between equal due dates. Without it
    // such rows could come out in another order for the same books, and setContent would take that
    // for a change.
    auto before = [](const Owed& a, const Owed& b) {
        if (a.late != b.late)
            return a.late;
        if (a.document->dueDate != b.document->dueDate)
            return a.document->dueDate < b.document->dueDate;
        return a.position < b.position;
    };
    QList<Owed> owed;
    for (qsizetype position = 0; position < library.documents.size(); ++position) {
        const Document& document = library.documents.at(position);
        if (document.kind != DocKind::invoice || document.state != DocState::issued)
            continue;
        const qint64 balance = figures.at(position).balance;
        // A settled or overpaid invoice drops out here. Late means due strictly before today: an
        // invoice due on 7 Mar is still "due 7 Mar" on that day and late from 8 Mar.
        if (balance > 0)
            owed.append({ &document, balance, document.dueDate < today, position });
    }
    // With nine owed invoices this points past the sixth, and the three after it stay in no
    // particular order, so the loop below must stop here. With two it equals end() and the whole
    // list is sorted; with none nothing is.
    const auto shown = owed.begin() + std::min(maxRows, owed.size());
    std::partial_sort(owed.begin(), shown, owed.end(), before);

    QList<Row> rows;
    for (auto it = owed.begin(); it != shown; ++it) {
        const Document& d = *it->document;
        Row row;
        row.id = d.id;
        row.client = clientName(library, d);
        row.late = it->late;
        // The position kept from the books finds the figures again, since the index in the sorted
        // list no longer matches them.
        row.detail = row.late ? d.displayNumber() + u" \u00B7 "_s
                + QString::number(figures.daysOverdue(it->position, today)) + u" days late"_s
                              : d.displayNumber() + u" \u00B7 due "_s + d.dueDate.formatted(u"d MMM");
        row.balance = MoneyFormat::string(it->balance, Currency::of(d.currency));
        rows.append(row);
    }
    return rows;
}

QString WaitingOnCard::total() const
{
    return m_total->text();
}

void WaitingOnCard::setContent(const QList<Row>& rows, const QString& total)
{
    // Set before the early return because the total can change while the rows do not, for example
    // when a seventh invoice, which the card does not list, is paid.
    m_total->setTextIfChanged(total);
    // On the first call m_rows is still empty, so an empty list would compare equal and the
    // "Nobody owes you" text would never be made; m_built forces that first build.
    if (m_built && rows == m_rows)
        return;
    m_rows = rows;
    m_built = true;
    rebuild();
}

void WaitingOnCard::rebuild()
{
    ScreenPieces::clear(m_list);
    if (m_rows.isEmpty()) {
        auto* none = new ThemedLabel(u"Nobody owes you anything right now."_s, Theme::Typo::body(), Theme::ink3);
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 18, 0, 18);
        m_list->addWidget(none);
        return;
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // The line goes before every row but the first, so three rows get two lines and none hangs
        // at the end.
        if (i > 0)
            m_list->addWidget(new Hairline(Qt::Horizontal));
        m_list->addWidget(rowWidget(m_rows.at(i)));
    }
}

QWidget* WaitingOnCard::rowWidget(const Row& row)
{
    auto* area = new ClickArea;
    area->setObjectName(u"waitingRow"_s);
    // Gives the row one spoken name, such as "Ada, INV-7 · due 7 Mar, " followed by the balance.
    area->setAccessibleName(row.client + u", "_s + row.detail + u", "_s + row.balance);
    auto* line = new QHBoxLayout(area);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new FitLabel(Theme::Typo::bodyStrong(), Theme::ink, 1);
    name->setText(row.client);
    texts->addWidget(name);
    texts->addWidget(new ThemedLabel(row.detail, Theme::Typo::small(), row.late ? Theme::brick : Theme::ink2));
    line->addLayout(texts, 1);
    line->addWidget(new ThemedLabel(row.balance, Theme::Typo::amount(), Theme::ink));

    auto* remind = new VorraButton(VorraButton::Kind::quiet, u"Remind"_s);
    remind->setObjectName(u"remind"_s);
    line->addWidget(remind);

    // Copied because row refers into m_rows, which the next setContent replaces, while the
    // handlers run later.
    const QUuid id = row.id;
    connect(remind, &QAbstractButton::clicked, this,
        [this, id] { ScreenState::of(m_model).setSheet(Sheet::reminder(id)); });
    connect(area, &ClickArea::clicked, this, [this, id] {
        // Kind and filter come first so that a filter left over from earlier cannot hide the
        // chosen invoice; the screen is switched last, when the selection is already in place.
        ScreenState::of(m_model).setDocKind(DocKind::invoice);
        ScreenState::of(m_model).setDocFilter(DocFilter::all);
        Selection::of(m_model).setSelectedDoc(id);
        ScreenState::of(m_model).setScreen(Screen::invoices);
    });
    return area;
}
