/*
 * Shows one client's projects as editable rows and writes the edits back to the books. The
 * constructor builds only the header, the help text and an empty list; refresh() makes, reorders
 * and deletes the rows to match the library and then fills in their values. Edits go the other
 * way, from a row's signal through writeProject() to ClientActions, carrying the project's id.
 * m_order and m_rows describe the same set of rows and are replaced together.
 */
#include "ClientProjectsCard.h"

#include "AppModel/ClientFigures.h"

#include "Accessibility/Accessible.h"
#include "AppModel/ClientActions.h"
#include "AppModel/OpenBooks.h"
#include "Fields/KField.h"
#include "Money/MoneyFormat.h"
#include "Pieces/Kicker.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Theme/Typo.h"
#include "Views/PaneFocus.h"
#include "Views/TabOrder.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

ClientProjectsCard::ClientProjectsCard(
    AppModel& model, const QUuid& client, ClientFiguresCache& figures, QWidget* parent)
    : Card(16, Surface::raised, parent)
    , m_model(model)
    , m_client(client)
    , m_figures(figures)
{
    QVBoxLayout* column = contentLayout();
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(new Kicker(u"Projects"_s, Theme::ink3));
    header->addStretch(1);
    m_add = new VorraButton(VorraButton::Kind::quiet, u"Project"_s);
    m_add->setObjectName(u"addProject"_s);
    m_add->setSymbol(u"plus"_s);
    connect(m_add, &VorraButton::clicked, this, &ClientProjectsCard::addProject);
    header->addWidget(m_add);
    column->addLayout(header);

    m_help = new ThemedLabel(u"Group this client\u2019s expenses by project to see what each job cost."_s,
        Theme::Typo::small(), Theme::ink3);
    m_help->setObjectName(u"projectsHelp"_s);
    m_help->setWordWrap(true);
    column->addWidget(m_help);

    m_list = new QWidget;
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    column->addWidget(m_list);
}

// Builds the widgets without their values; refresh() fills those in and puts the row into the
// layout. The row is a child of m_list, so deleting it takes its field, label and box along.
ClientProjectsCard::ProjectRow ClientProjectsCard::makeRow(const QUuid& project)
{
    ProjectRow row;
    row.row = new QWidget(m_list);
    auto* line = new QHBoxLayout(row.row);
    line->setContentsMargins(0, 0, 0, 0);
    row.name = new KField(u"Project name"_s);
    row.name->setObjectName(u"projectName"_s);
    row.name->setMaximumWidth(280);
    Accessible::setName(row.name, u"Project name"_s);
    // The slot keeps the project's id, not a pointer into the library, whose projects may move or
    // go. The inner edit holds the text by reference and so must run before the slot returns.
    connect(row.name, &KField::textEdited, this,
        [this, project](const QString& text) { writeProject(project, [&](Project& p) { p.name = text; }); });
    row.spent = new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink3);
    row.done = new QCheckBox(u"Done"_s);
    row.done->setFont(Theme::Typo::small());
    // clicked comes from the user alone; setChecked() in refresh() does not raise it, so showing
    // the books writes nothing back.
    connect(row.done, &QCheckBox::clicked, this,
        [this, project](bool on) { writeProject(project, [&](Project& p) { p.archived = on; }); });
    line->addWidget(row.name, 1);
    line->addWidget(row.spent);
    line->addStretch(0);
    line->addWidget(row.done);
    return row;
}

void ClientProjectsCard::addProject()
{
    const Project made = ClientActions::addProject(m_model, m_client);
    // The new row's name takes the keys that follow, in place of "New project": left on the
    // button, they would be lost and each space would make another project.
    refresh();
    // The row must exist by now: for an id not in m_rows, value() gives a ProjectRow whose name is
    // null.
    PaneFocus::give(m_rows.value(made.id).name);
}

void ClientProjectsCard::writeProject(const QUuid& project, const std::function<void(Project&)>& change)
{
    ClientActions::changeProject(m_model, project, change);
}

QWidget* ClientProjectsCard::addButton() const
{
    return m_add;
}

void ClientProjectsCard::refresh()
{
    const Library& library = OpenBooks::of(m_model).lib();
    QList<QUuid> order;
    for (const Project& project : library.projects) {
        if (project.clientID == m_client)
            order.append(project.id);
    }
    // Widgets are moved only when the ids or their order changed. A rename changes neither, so the
    // field being typed in stays where it is.
    if (order != m_order) {
        auto* list = static_cast<QVBoxLayout*>(m_list->layout());
        QHash<QUuid, ProjectRow> kept;
        for (const QUuid& id : order) {
            // Rows that stay are taken out of m_rows, so what is left there has lost its project.
            // From A, B, C to C, A, D: C and A are taken, D is made, and B remains to be deleted.
            ProjectRow row = m_rows.contains(id) ? m_rows.take(id) : makeRow(id);
            kept.insert(id, row);
            // Taking the row out and adding it at the end, in the order of the loop, leaves the
            // layout in that order too.
            list->removeWidget(row.row);
            list->addWidget(row.row);
        }
        for (const ProjectRow& gone : std::as_const(m_rows))
            delete gone.row;
        m_rows = kept;
        m_order = order;
        // The rows are read where they stand, not after the whole editor; the card's button, which
        // makes a project, comes after the client's last field.
        QWidget* before = m_help;
        for (const QUuid& id : std::as_const(m_order))
            before = TabOrder::placeAfter(before, m_rows.value(id).row);
    }
    m_help->setVisible(m_order.isEmpty());

    const Currency home = library.home();
    for (const Project& project : library.projects) {
        // The check also protects the lookup below: operator[] on a hash would insert a row of
        // null pointers for an unknown id.
        if (project.clientID != m_client || !m_rows.contains(project.id))
            continue;
        const ProjectRow& row = m_rows[project.id];
        row.name->setText(project.name);
        // A project without a name yet would leave its row nameless to a screen reader, so it is
        // called "Project".
        Accessible::nameRow(row.row, project.name.isEmpty() ? u"Project"_s : project.name);
        row.done->setChecked(project.archived);
        row.spent->setTextIfChanged(MoneyFormat::string(m_figures.spent(library, project.id), home) + u" spent"_s);
    }
}
