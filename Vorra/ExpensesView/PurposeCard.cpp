/*
 * Ties an expense to a client and a project and shows where its billing stands. The pickers, the
 * tick and the notes write to the expense through the binding; display rebuilds the lists from the
 * library, selects the stored ids and remembers the client and invoice that the two links act on.
 * Making a project opens a short naming state, marked by m_namedProject, in which a name box
 * stands in for the project picker. That state starts in makeProject and ends in endNaming, which
 * is reached by Return, by the keyboard leaving the box, or by display when the expense or its
 * project has changed.
 */
#include "PurposeCard.h"

#include "EditorLayout.h"
#include "ExpenseBinding.h"

#include "Accessibility/Accessible.h"
#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Fields/KField.h"
#include "Fields/KTextArea.h"
#include "Fields/PopUpPicker.h"
#include "Focus/KeyboardFocus.h"
#include "Models/Library.h"
#include "Pieces/LinkButton.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/PlainText.h"
#include "Theme/Typo.h"
#include "Views/PaneFocus.h"
#include "Views/Row.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kPurposePickerWidth = 260;

// No id becomes the empty string, which is also the tag of the "None" entry, so an expense without
// a client or project selects "None".
QString tagOf(const std::optional<QUuid>& id)
{
    return id ? id->toString(QUuid::WithoutBraces) : QString();
}

std::optional<QUuid> idOfTag(const QString& tag)
{
    if (tag.isEmpty())
        return std::nullopt;
    // Text that is no UUID gives a null QUuid here, not an empty optional, so tags should come
    // from tagOf.
    return QUuid::fromString(tag);
}

// Fills a picker anew only when what it lists changed, so an open pop-up is never rebuilt.
void fill(PopUpPicker* picker, QList<QPair<QString, QString>>& shown, const QList<QPair<QString, QString>>& items)
{
    if (items == shown)
        return;
    shown = items;
    // Clearing also loses the current choice, so each call in display is followed by selectTag.
    picker->clear();
    for (const auto& [title, tag] : items)
        picker->addTagged(title, tag);
}

} // namespace

PurposeCard::PurposeCard(const ExpenseBinding& binding, QWidget* parent)
    : Card(Theme::Space::l, Surface::raised, parent)
    , m_binding(binding)
    , m_client(new PopUpPicker(kPurposePickerWidth))
    , m_project(new PopUpPicker(kPurposePickerWidth))
    , m_projectName(new KField(u"Project name"_s))
    , m_newProject(new LinkButton(u"New…"_s, Theme::Typo::small(), Theme::tin))
    , m_billable(new QCheckBox(u"Billable to the client"_s))
    , m_rebilled(new LinkButton(QString(), Theme::Typo::small(), Theme::tin))
    , m_addToInvoice(new LinkButton(QString(), Theme::Typo::small(), Theme::tin))
    , m_chooseClient(new ThemedLabel(u"Choose a client to bill this on."_s, Theme::Typo::small(), Theme::ink3))
    , m_notes(new KTextArea(u"What was it for?"_s, 54))
{
    setObjectName(u"purposeCard"_s);
    // The pickers keep one width whatever they list, so "New…" stays put from one expense to the
    // next and the two stand flush, as the name box that stands in for the project picker does.
    for (PopUpPicker* picker : { m_client, m_project })
        picker->setSteadyWidth(kPurposePickerWidth);
    m_client->setObjectName(u"clientPicker"_s);
    m_client->setAccessibleName(u"Client"_s);
    connect(m_client, &QComboBox::activated, this, [this, &binding](int index) {
        // The id comes from the item and not from its position, because display leaves out some
        // clients and puts "None" first, so positions do not match the library's list.
        const std::optional<QUuid> id = idOfTag(m_client->itemData(index).toString());
        binding.write([id](Expense& e) { e.clientID = id; });
    });
    m_project->setObjectName(u"projectPicker"_s);
    m_project->setAccessibleName(u"Project"_s);
    connect(m_project, &QComboBox::activated, this, [this, &binding](int index) {
        const std::optional<QUuid> id = idOfTag(m_project->itemData(index).toString());
        binding.write([id](Expense& e) { e.projectID = id; });
    });
    m_projectName->setObjectName(u"newProjectName"_s);
    Accessible::setName(m_projectName, u"Project name"_s);
    m_projectName->setFixedWidth(kPurposePickerWidth);
    m_projectName->hide();
    // Every edit renames the project at once, so closing the box has nothing left to save.
    connect(m_projectName, &KField::textEdited, this, [this, &binding](const QString& name) {
        if (m_namedProject)
            ClientActions::changeProject(binding.model(), *m_namedProject, [&name](Project& p) { p.name = name; });
    });
    connect(m_projectName->lineEdit(), &QLineEdit::returnPressed, this, &PurposeCard::endNaming);
    // The line edit inside the field holds the keyboard, so the loss of focus has to be watched
    // there.
    m_projectName->lineEdit()->installEventFilter(this);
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
        // Kind and document are set before the screen changes, so that the invoices screen comes
        // up with this invoice already chosen.
        ScreenState::of(model).setDocKind(DocKind::invoice);
        Selection::of(model).setSelectedDoc(*m_rebilledDoc);
        ScreenState::of(model).setScreen(Screen::invoices);
    });
    m_addToInvoice->setObjectName(u"addToInvoice"_s);
    connect(m_addToInvoice, &QAbstractButton::clicked, this, [this] {
        // Uses the client display last recorded, and bills this one expense only.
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
    // The client row keeps after its picker the room "New…" takes in the row under it, so that in a
    // narrow column the two pickers give way alike and stay flush.
    auto* newRoom = new QWidget;
    // It takes up width but no height. Both rows use the same spacing of 8, and the pickers line
    // up only while these agree.
    newRoom->setFixedSize(m_newProject->sizeHint().width(), 0);
    column->addWidget(new Row(u"Client"_s, kEditorLabelWidth, sideBySide(8, { m_client, newRoom })));
    column->addWidget(
        new Row(u"Project"_s, kEditorLabelWidth, sideBySide(8, { m_project, m_projectName, m_newProject })));
    column->addWidget(new Row(QString(), kEditorLabelWidth, billing));
    column->addWidget(new Row(u"Notes"_s, kEditorLabelWidth, m_notes));
}

void PurposeCard::display(const Expense& expense, const Library& library)
{
    // Renaming the project keeps its id, so a display caused by typing leaves the box open.
    // Another expense, another project or a deleted project closes it before the fields are
    // filled, so later keys cannot rename a project no longer shown.
    if (m_namedProject && (expense.projectID != m_namedProject || !library.project(m_namedProject)))
        endNaming();

    QList<QPair<QString, QString>> clients { { u"None"_s, QString() } };
    for (const Client& client : library.clients) {
        // An archived client is listed only while this expense has it; without that the picker
        // would have no entry for the stored id.
        if (!client.archived || client.id == expense.clientID)
            clients.append({ client.name, tagOf(client.id) });
    }
    fill(m_client, m_clientItems, clients);
    m_client->selectTag(tagOf(expense.clientID));

    QList<QPair<QString, QString>> projects { { u"None"_s, QString() } };
    for (const Project& project : library.projects) {
        const bool offered = !project.archived || project.id == expense.projectID;
        // A missing client on either side fits everything. For an expense of client A, the
        // projects of A and those without a client are listed, and those of client B are left out.
        const bool fits = !expense.clientID || !project.clientID || project.clientID == expense.clientID;
        if (offered && fits)
            projects.append({ project.name, tagOf(project.id) });
    }
    fill(m_project, m_projectItems, projects);
    m_project->selectTag(tagOf(expense.projectID));

    m_shownClient = expense.clientID;
    m_billable->setChecked(expense.billable);
    // Without a client the box is greyed, but a stored tick still shows and is not cleared here.
    m_billable->setEnabled(expense.clientID.has_value());
    const std::optional<Document> rebilled = library.document(expense.rebilledInvoiceID);
    // The stored invoice id counts only while the library finds the document. When it does not,
    // the expense is treated as not billed and may be offered for an invoice again.
    m_rebilledDoc = rebilled ? std::optional<QUuid>(rebilled->id) : std::nullopt;
    m_rebilled->setVisible(rebilled.has_value());
    // At most one of the three lines shows. An invoice found gives the link to it; otherwise a
    // billable expense with a client gives the offer, and one without a client gives the hint. A
    // client without the billable tick gives none.
    const bool offersInvoice = !rebilled && expense.billable && expense.clientID;
    m_addToInvoice->setVisible(offersInvoice);
    m_chooseClient->setVisible(!rebilled && !offersInvoice && !expense.clientID);
    if (rebilled)
        m_rebilled->setText(escapeMnemonic(u"Re-billed on "_s + rebilled->displayNumber()));
    if (offersInvoice) {
        const std::optional<Client> client = library.client(expense.clientID);
        // An ampersand in a button's text marks a shortcut key, so a client named "A & B" has to
        // be escaped to show it.
        m_addToInvoice->setText(
            escapeMnemonic(u"Add to an invoice for "_s + (client ? client->name : u"the client"_s)));
    }
    m_notes->setText(expense.notes);
}

void PurposeCard::makeProject()
{
    // When no project is made, the picker stays as it was and no naming begins.
    const std::optional<Project> made = ExpenseActions::addProject(m_binding.model(), m_binding.id());
    if (!made)
        return;
    // The keys that follow name the project, in place of its default name: left on the link, they
    // would be lost and each space would make another project.
    m_namedProject = made->id;
    m_projectName->setText(made->name);
    m_projectName->show();
    m_project->hide();
    // The box is shown before it is given the keyboard, since a hidden widget cannot take it. The
    // next display keeps the box open only if the expense now has this project.
    PaneFocus::give(m_projectName);
}

void PurposeCard::endNaming()
{
    if (!m_namedProject)
        return;
    // Cleared first, because moving the focus or hiding the box below can send FocusOut and queue
    // another call, which then returns at the test above.
    m_namedProject.reset();
    // Asked before anything is hidden, as hiding a widget takes its focus away. It is true after
    // Return, when the picker takes over the keyboard, and false when the user has already moved
    // elsewhere, so the focus is not pulled back.
    const bool held = m_projectName->lineEdit()->hasFocus();
    m_project->show();
    if (held)
        m_project->setFocus(Qt::OtherFocusReason);
    m_projectName->hide();
}

bool PurposeCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_projectName->lineEdit() && event->type() == QEvent::FocusOut) {
        // Another window or a menu over the box leaves the name open; the box hides once the
        // keyboard has settled elsewhere.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The queued call runs after the focus change has finished, so endNaming finds the box
        // without the keyboard and leaves it where the user went.
        if (!KeyboardFocus::isPassing(reason))
            QMetaObject::invokeMethod(this, &PurposeCard::endNaming, Qt::QueuedConnection);
    }
    // The event is only observed and goes on to the base class, so the line edit can still do its
    // own work on losing focus.
    return Card::eventFilter(watched, event);
}
