#include "PurposeCard.h"

#include "EditorLayout.h"
#include "ExpenseBinding.h"

#include "AppModel/DocumentActions.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Fields/KTextArea.h"
#include "Fields/PopUpPicker.h"
#include "Models/Library.h"
#include "Theme/LinkButton.h"
#include "Theme/PlainText.h"
#include "Theme/ThemedLabel.h"
#include "Theme/Typo.h"
#include "Views/Row.h"

#include <QCheckBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QString tagOf(const std::optional<QUuid>& id)
{
    return id ? id->toString(QUuid::WithoutBraces) : QString();
}

std::optional<QUuid> idOfTag(const QString& tag)
{
    if (tag.isEmpty())
        return std::nullopt;
    return QUuid::fromString(tag);
}

// Fills a picker anew only when what it lists changed, so an open pop-up is never rebuilt.
void fill(PopUpPicker* picker, QList<QPair<QString, QString>>& shown, const QList<QPair<QString, QString>>& items)
{
    if (items == shown)
        return;
    shown = items;
    picker->clear();
    for (const auto& [title, tag] : items)
        picker->addTagged(title, tag);
}

} // namespace

PurposeCard::PurposeCard(const ExpenseBinding& binding, QWidget* parent)
    : Card(Theme::Space::l, Surface::raised, parent)
    , m_binding(binding)
    , m_client(new PopUpPicker(260))
    , m_project(new PopUpPicker(260))
    , m_newProject(new LinkButton(u"New…"_s, Theme::Typo::small(), Theme::tin))
    , m_billable(new QCheckBox(u"Billable to the client"_s))
    , m_rebilled(new LinkButton(QString(), Theme::Typo::small(), Theme::tin))
    , m_addToInvoice(new LinkButton(QString(), Theme::Typo::small(), Theme::tin))
    , m_chooseClient(new ThemedLabel(u"Choose a client to bill this on."_s, Theme::Typo::small(), Theme::ink3))
    , m_notes(new KTextArea(u"What was it for?"_s, 54))
{
    setObjectName(u"purposeCard"_s);
    m_client->setObjectName(u"clientPicker"_s);
    m_client->setAccessibleName(u"Client"_s);
    connect(m_client, &QComboBox::activated, this, [this, &binding](int index) {
        const std::optional<QUuid> id = idOfTag(m_client->itemData(index).toString());
        binding.write([id](Expense& e) { e.clientID = id; });
    });
    m_project->setObjectName(u"projectPicker"_s);
    m_project->setAccessibleName(u"Project"_s);
    connect(m_project, &QComboBox::activated, this, [this, &binding](int index) {
        const std::optional<QUuid> id = idOfTag(m_project->itemData(index).toString());
        binding.write([id](Expense& e) { e.projectID = id; });
    });
    m_newProject->setObjectName(u"newProject"_s);
    connect(m_newProject, &QAbstractButton::clicked, this, &PurposeCard::makeProject);

    m_billable->setObjectName(u"billable"_s);
    m_billable->setFont(Theme::Typo::body());
    connect(m_billable, &QCheckBox::clicked, this,
        [&binding](bool on) { binding.write([on](Expense& e) { e.billable = on; }); });
    m_rebilled->setObjectName(u"rebilledLink"_s);
    connect(m_rebilled, &QAbstractButton::clicked, this, [this] {
        if (!m_rebilledDoc)
            return;
        AppModel& model = m_binding.model();
        ScreenState::of(model).setDocKind(DocKind::invoice);
        Selection::of(model).setSelectedDoc(*m_rebilledDoc);
        ScreenState::of(model).setScreen(Screen::invoices);
    });
    m_addToInvoice->setObjectName(u"addToInvoice"_s);
    connect(m_addToInvoice, &QAbstractButton::clicked, this, [this] {
        if (m_shownClient)
            DocumentActions::rebill(m_binding.model(), { m_binding.id() }, *m_shownClient);
    });
    m_chooseClient->setObjectName(u"chooseClient"_s);
    m_notes->setObjectName(u"notes"_s);
    connect(m_notes, &KTextArea::textEdited, this,
        [&binding](const QString& text) { binding.write([&text](Expense& e) { e.notes = text; }); });

    auto* billing = new QWidget;
    auto* billingColumn = new QVBoxLayout(billing);
    billingColumn->setContentsMargins(0, 0, 0, 0);
    billingColumn->setSpacing(4);
    billingColumn->addWidget(m_billable);
    billingColumn->addWidget(m_rebilled, 0, Qt::AlignLeft);
    billingColumn->addWidget(m_addToInvoice, 0, Qt::AlignLeft);
    billingColumn->addWidget(m_chooseClient);

    QVBoxLayout* column = contentLayout();
    column->setSpacing(10);
    column->addWidget(new Row(u"Client"_s, kEditorLabelWidth, m_client));
    column->addWidget(new Row(u"Project"_s, kEditorLabelWidth, sideBySide(8, { m_project, m_newProject })));
    column->addWidget(new Row(QString(), kEditorLabelWidth, billing));
    column->addWidget(new Row(u"Notes"_s, kEditorLabelWidth, m_notes));
}

void PurposeCard::display(const Expense& expense, const Library& library)
{
    QList<QPair<QString, QString>> clients { { u"None"_s, QString() } };
    for (const Client& client : library.clients) {
        if (!client.archived || client.id == expense.clientID)
            clients.append({ client.name, tagOf(client.id) });
    }
    fill(m_client, m_clientItems, clients);
    m_client->selectTag(tagOf(expense.clientID));

    QList<QPair<QString, QString>> projects { { u"None"_s, QString() } };
    for (const Project& project : library.projects) {
        const bool offered = !project.archived || project.id == expense.projectID;
        const bool fits = !expense.clientID || !project.clientID || project.clientID == expense.clientID;
        if (offered && fits)
            projects.append({ project.name, tagOf(project.id) });
    }
    fill(m_project, m_projectItems, projects);
    m_project->selectTag(tagOf(expense.projectID));

    m_shownClient = expense.clientID;
    m_billable->setChecked(expense.billable);
    m_billable->setEnabled(expense.clientID.has_value());
    const std::optional<Document> rebilled = library.document(expense.rebilledInvoiceID);
    m_rebilledDoc = rebilled ? std::optional<QUuid>(rebilled->id) : std::nullopt;
    m_rebilled->setVisible(rebilled.has_value());
    const bool offersInvoice = !rebilled && expense.billable && expense.clientID;
    m_addToInvoice->setVisible(offersInvoice);
    m_chooseClient->setVisible(!rebilled && !offersInvoice && !expense.clientID);
    if (rebilled)
        m_rebilled->setText(escapeMnemonic(u"Re-billed on "_s + rebilled->displayNumber()));
    if (offersInvoice) {
        const std::optional<Client> client = library.client(expense.clientID);
        m_addToInvoice->setText(
            escapeMnemonic(u"Add to an invoice for "_s + (client ? client->name : u"the client"_s)));
    }
    m_notes->setText(expense.notes);
}

void PurposeCard::makeProject()
{
    ExpenseActions::addProject(m_binding.model(), m_binding.id());
}
