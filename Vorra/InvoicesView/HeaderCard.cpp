/*
 * Builds the form rows for a draft's client, dates, reference and credit-note details, and keeps
 * them in step with the books. The constructor decides by kind which rows exist and wires each
 * field to write its one value straight into the draft. Data comes back the other way through
 * refresh(), which takes the stored draft and sets the fields from it. The rows that a kind lacks
 * leave their pointers null, and refresh() tests for that.
 */
#include "HeaderCard.h"
#include "AppModel/OpenBooks.h"

#include "DocTexts.h"
#include "Views/Stacks.h"

#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/ScreenState.h"
#include "Fields/DayPicker.h"
#include "Fields/KField.h"
#include "Fields/PopUpPicker.h"
#include "Fields/PullDown.h"
#include "Pieces/LinkButton.h"
#include "Pieces/ThemedLabel.h"
#include "Support/CodePointOrder.h"
#include "Theme/Typo.h"
#include "Views/Row.h"

#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kHeaderLabelWidth = 110;

// Brings a name to composed form, so that an é typed as one character and an é typed as e plus a
// combining accent compare equal and sort to the same place.
QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace

QList<Client> HeaderCard::offeredClients(const Library& library, const std::optional<QUuid>& own)
{
    QList<Client> offered;
    for (const Client& client : library.clients) {
        // An archived client stays on offer when it is the draft's own; without that the picker
        // could not show who the draft is for.
        if (!client.archived || (own && client.id == *own))
            offered.append(client);
    }
    // Code-point order puts capitals before small letters, so "Zed" comes before "abc". Clients
    // with equal names keep their order in the library.
    std::stable_sort(offered.begin(), offered.end(),
        [](const Client& a, const Client& b) { return codePointLess(composed(a.name), composed(b.name)); });
    return offered;
}

HeaderCard::HeaderCard(const DraftHandle& draft, DocKind kind, QWidget* parent)
    : Card(Theme::Space::l, Surface::raised, parent)
    , m_draft(draft)
    , m_client(new PopUpPicker(260))
    , m_newClient(new LinkButton(u"New…"_s, Theme::Typo::small(), Theme::tin))
    , m_issue(new DayPicker)
    , m_reference(new KField(u"PO number or project (optional)"_s))
{
    setObjectName(u"headerCard"_s);
    QVBoxLayout* rows = contentLayout();
    rows->setSpacing(10);

    m_client->setObjectName(u"clientPicker"_s);
    m_client->setAccessibleName(u"Client"_s);
    // On a credit note the picker only shows the client; it can't be used to choose another.
    m_client->setEnabled(kind != DocKind::creditNote);
    connect(m_client, &QComboBox::activated, this, [this](int index) {
        const QString tag = m_client->itemData(index).toString();
        // The empty tag belongs to "Choose a client", so picking that entry clears the draft's
        // client.
        const std::optional<QUuid> client = tag.isEmpty() ? std::nullopt : std::optional<QUuid>(QUuid(tag));
        DocumentActions::setClient(m_draft.model(), client, m_draft.id());
    });
    m_newClient->setObjectName(u"newClient"_s);
    connect(m_newClient, &QAbstractButton::clicked, this, [this] {
        AppModel& model = m_draft.model();
        ClientActions::newClient(model);
        ScreenState::of(model).setScreen(Screen::clients);
    });
    rows->addWidget(new Row(kind == DocKind::estimate ? u"Prepared for"_s : u"Bill to"_s, kHeaderLabelWidth,
        sideBySide(6, { m_client, m_newClient })));

    m_issue->setObjectName(u"issueDate"_s);
    m_issue->setAccessibleName(u"Issue date"_s);
    // Capturing the day by reference is sound because change() runs the edit before it returns.
    // The same holds for the text handlers below. Only the issue date is set here; the due date is
    // left as it was.
    connect(m_issue, &DayPicker::dayChosen, this,
        [this](const Day& day) { m_draft.change([&day](Document& d) { d.issueDate = day; }); });
    rows->addWidget(new Row(u"Issue date"_s, kHeaderLabelWidth, sideBySide(0, { m_issue })));

    // A credit note has no due date, so these three pointers stay null for it.
    if (kind != DocKind::creditNote) {
        m_due = new DayPicker;
        m_due->setObjectName(u"dueDate"_s);
        m_due->setAccessibleName(kind == DocKind::estimate ? u"Valid until"_s : u"Due"_s);
        connect(m_due, &DayPicker::dayChosen, this,
            [this](const Day& day) { m_draft.change([&day](Document& d) { d.dueDate = day; }); });
        m_terms = new PullDown(Theme::Typo::small());
        m_terms->setObjectName(u"termsMenu"_s);
        m_terms->setText(u"Terms"_s);
        auto* menu = new QMenu(m_terms);
        for (int days : { 0, 7, 15, 30, 45, 60 }) {
            const QString text = days == 0 ? (kind == DocKind::estimate ? u"Today"_s : u"On receipt"_s)
                                           : QString::number(days) + u" days"_s;
            // Counts from the issue date the books hold at the moment of the choice: with an issue
            // date of 5 March, "30 days" sets 4 April. The terms themselves are not stored, only
            // the resulting date.
            connect(menu->addAction(text), &QAction::triggered, this,
                [this, days] { m_draft.change([days](Document& d) { d.dueDate = d.issueDate.addingDays(days); }); });
        }
        m_terms->setMenu(menu);
        m_count = new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink3);
        m_count->setObjectName(u"dayCount"_s);
        rows->addWidget(new Row(kind == DocKind::estimate ? u"Valid until"_s : u"Due"_s, kHeaderLabelWidth,
            sideBySide(8, { m_due, m_terms, m_count })));
    }

    m_reference->setObjectName(u"reference"_s);
    m_reference->setMaximumWidth(300);
    connect(m_reference, &KField::textEdited, this,
        [this](const QString& text) { m_draft.change([&text](Document& d) { d.reference = text; }); });
    rows->addWidget(new Row(u"Reference"_s, kHeaderLabelWidth, upToItsWidth(m_reference)));

    if (kind == DocKind::creditNote) {
        m_against = new ThemedLabel(QString(), Theme::font(12, QFont::Normal, Theme::Design::mono), Theme::ink);
        m_against->setObjectName(u"against"_s);
        rows->addWidget(new Row(u"Against"_s, kHeaderLabelWidth, m_against));
        m_reason = new KField(u"Why the credit (shown on the note)"_s);
        m_reason->setObjectName(u"reason"_s);
        m_reason->setMaximumWidth(360);
        connect(m_reason, &KField::textEdited, this,
            [this](const QString& text) { m_draft.change([&text](Document& d) { d.reason = text; }); });
        rows->addWidget(new Row(u"Reason"_s, kHeaderLabelWidth, upToItsWidth(m_reason)));
    }
}

void HeaderCard::refresh(const Document& draft)
{
    const Library& library = OpenBooks::of(m_draft.model()).lib();
    // Comparing the data pointers is a cheap test for an unchanged list. m_clientsSeen shares the
    // library's buffer, so a change to the library's list moves it to another buffer, and holding
    // the copy keeps the old address from being reused. The count test forces the first fill, when
    // two empty lists would otherwise look the same.
    const bool sameClients = m_client->count() > 0 && m_clientsSeen.constData() == library.clients.constData()
        && m_clientsSeen.size() == library.clients.size() && m_ownSeen == draft.clientID;
    if (!sameClients) {
        m_clientsSeen = library.clients;
        m_ownSeen = draft.clientID;
        const QList<Client> clients = offeredClients(library, draft.clientID);
        QList<QPair<QUuid, QString>> offered;
        offered.reserve(clients.size());
        for (const Client& client : clients)
            offered.append({ client.id, client.name });
        // Only ids and names matter to the picker, so a change to other details of a client
        // doesn't rebuild it. An empty picker is filled even when no client is offered, since it
        // still needs its "Choose a client" entry.
        if (offered != m_offered || m_client->count() == 0) {
            // Clearing and refilling moves the current index; blocked signals keep that from being
            // announced as a change.
            const QSignalBlocker quiet(m_client);
            m_client->clear();
            m_client->addTagged(u"Choose a client"_s, QString());
            for (const auto& [id, name] : std::as_const(offered))
                m_client->addTagged(name, id.toString(QUuid::WithoutBraces));
            m_offered = offered;
        }
    }
    {
        const QSignalBlocker quiet(m_client);
        m_client->selectTag(draft.clientID ? draft.clientID->toString(QUuid::WithoutBraces) : QString());
        // Only the picker falls back to the first entry; the draft's clientID is not touched here.
        if (m_client->currentIndex() < 0)
            m_client->setCurrentIndex(0); // a client the books no longer hold
    }

    m_issue->setDay(draft.issueDate);
    // m_count is made together with m_due, so this one test covers both.
    if (m_due) {
        m_due->setDay(draft.dueDate);
        m_count->setTextIfChanged(DocTexts::dayCount(draft.issueDate.daysUntil(draft.dueDate)));
    }
    m_reference->setText(draft.reference);
    if (m_against) {
        const std::optional<Document> invoice = library.document(draft.linkedID);
        // A dash stands in when the linked invoice can't be found.
        m_against->setTextIfChanged(invoice ? invoice->displayNumber() : u"—"_s);
    }
    if (m_reason)
        m_reason->setText(draft.reason);
}
