/*
 * Builds the editing column of one client and fills it from the books. The editor knows its client
 * by id alone: what is typed or chosen goes to the books as an action on that id, and refresh()
 * reads the client back into the fields, the header figures and the two cards. The widgets are
 * made once, in the constructor, and later refreshes only set their contents and show or hide the
 * parts that depend on the client or the business.
 */
#include "ClientEditor.h"
#include "EditorColumn.h"

#include "AppModel/ClientFigures.h"
#include "ClientProjectsCard.h"
#include "ClientTaxCard.h"

#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/Question.h"
#include "AppModel/ScreenState.h"
#include "Fields/CountryPicker.h"
#include "Fields/KField.h"
#include "Fields/KTextArea.h"
#include "Fields/StatePicker.h"
#include "Fields/TextBox.h"
#include "Money/MoneyFormat.h"
#include "Pieces/Card.h"
#include "Pieces/Kicker.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Presses/ButtonKeys.h"
#include "Theme/Typo.h"
#include "Views/FlowRow.h"
#include "Views/RecordEditor.h"
#include "Views/Row.h"
#include "Views/TabOrder.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Made at the first call and kept, so the three figures of each editor share one font.
const QFont& figureFont()
{
    // The family's figures are all of one width.
    static const QFont font = Theme::font(18, QFont::DemiBold, Theme::Design::serif);
    return font;
}

// A figure of the header: its title in capitals over the value.
QWidget* stat(const QString& title, ThemedLabel*& value)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new Kicker(title, Theme::ink3));
    // Handed back through the reference, so that the caller's member points at the label refresh()
    // fills later; the box owns it through its layout.
    value = new ThemedLabel(QString(), figureFont(), Theme::ink);
    column->addWidget(value);
    return box;
}

} // namespace

ClientEditor::ClientEditor(AppModel& model, const QUuid& id, ClientFiguresCache& figures, QWidget* parent)
    : EditorColumn(720, parent)
    , m_model(model)
    , m_id(id)
    , m_figures(figures)
{
    setObjectName(u"clientEditor"_s);
    RecordEditor::mark(this, RecordEditor::Edits::client);
    QVBoxLayout* col = column();

    m_title = makeTitleField(u"Client name"_s, this);
    m_title->setObjectName(u"clientName"_s);
    // The inner lambda holds `text` by reference, so the edit has to be carried out before this
    // slot returns; one put off till later would need its own copy.
    connect(
        m_title, &TextBox::edited, this, [this](const QString& text) { change([&](Client& c) { c.name = text; }); });
    col->addWidget(m_title);

    auto* header = new QHBoxLayout;
    header->setSpacing(24);
    // The figures go on two lines rather than push the buttons out of a narrow pane.
    auto* figureBox = new QWidget;
    auto* figureRow = new FlowRow(24, 8, figureBox);
    figureRow->addWidget(stat(u"Billed"_s, m_billed));
    figureRow->addWidget(stat(u"Owed now"_s, m_owed));
    figureRow->addWidget(stat(u"Invoices"_s, m_invoices));
    // These three pointers are set by the stat() calls above, so the names can be given only after
    // them.
    m_billed->setObjectName(u"billed"_s);
    m_owed->setObjectName(u"owed"_s);
    m_invoices->setObjectName(u"invoiceCount"_s);
    header->addWidget(figureBox, 1);
    m_newInvoice = new VorraButton(VorraButton::Kind::primary, u"New Invoice"_s);
    m_newInvoice->setObjectName(u"newInvoice"_s);
    connect(m_newInvoice, &VorraButton::clicked, this,
        [this] { DocumentActions::newDocument(m_model, DocKind::invoice, m_id); });
    m_rebill = new VorraButton(VorraButton::Kind::secondary, u"Re-bill Expenses\u2026"_s);
    m_rebill->setObjectName(u"rebill"_s);
    connect(m_rebill, &VorraButton::clicked, this, [this] { ScreenState::of(m_model).setSheet(Sheet::rebill(m_id)); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_newInvoice);
    buttons->addWidget(m_rebill);
    header->addLayout(buttons);
    col->addLayout(header);

    auto* contact = new Card(16);
    QVBoxLayout* rows = contact->contentLayout();
    rows->setSpacing(10);
    // The member pointer names the field once for both uses: it picks the text rule and says where
    // typing is written. With &Client::email, typing "a" runs c.email = "a". The slot captures
    // `field` by value because it runs long after this helper's parameters are gone.
    const auto textRow = [&](const QString& label, const QString& placeholder, QString Client::*field) {
        auto* edit = new KField(placeholder);
        edit->keepAs(TextRules::ruleOf(field));
        connect(edit, &KField::textEdited, this,
            [this, field](const QString& text) { change([&](Client& c) { c.*field = text; }); });
        rows->addWidget(new Row(label, editorLabelWidth, edit));
        return edit;
    };
    m_contact = textRow(u"Contact"_s, u"Who you deal with"_s, &Client::contact);
    m_contact->setObjectName(u"contact"_s);
    m_email = textRow(u"Email"_s, u"Invoices are emailed here"_s, &Client::email);
    m_phone = textRow(u"Phone"_s, QString(), &Client::phone);
    m_address = new KTextArea(u"Printed on invoices"_s, 58);
    connect(m_address, &KTextArea::textEdited, this,
        [this](const QString& text) { change([&](Client& c) { c.address = text; }); });
    rows->addWidget(new Row(u"Address"_s, editorLabelWidth, m_address));
    // Country and state have actions of their own instead of going through change(), so a new
    // choice must keep to those calls.
    m_country = new CountryPicker;
    connect(m_country, &CountryPicker::codeChosen, this,
        [this](const QString& code) { ClientActions::setCountry(m_model, m_id, code); });
    rows->addWidget(new Row(u"Country"_s, editorLabelWidth, m_country));
    m_state = new StatePicker(StatePicker::NoState::offered);
    // The code is optional because this picker also offers having no state, which differs from a
    // state with an empty code.
    connect(m_state, &StatePicker::codeChosen, this,
        [this](const std::optional<QString>& code) { ClientActions::setState(m_model, m_id, code); });
    // The row is kept as well as the picker, so that refresh() hides the label together with the
    // field.
    m_stateRow = new Row(u"State"_s, editorLabelWidth, m_state);
    m_stateRow->setObjectName(u"stateRow"_s);
    rows->addWidget(m_stateRow);
    col->addWidget(contact);

    m_tax = new ClientTaxCard(m_model, m_id);
    m_tax->setObjectName(u"taxCard"_s);
    col->addWidget(m_tax);

    m_projects = new ClientProjectsCard(m_model, m_id, m_figures);
    m_projects->setObjectName(u"projectsCard"_s);
    col->addWidget(m_projects);

    auto* closing = new QHBoxLayout;
    m_archived = new QCheckBox(u"Archived"_s);
    m_archived->setObjectName(u"archived"_s);
    m_archived->setFont(Theme::Typo::small());
    // clicked comes only from the user, not from setChecked(), so refresh() can set the box
    // without writing the value back to the books; toggled would fire for both.
    connect(m_archived, &QCheckBox::clicked, this, [this](bool on) { change([&](Client& c) { c.archived = on; }); });
    closing->addWidget(m_archived);
    closing->addStretch(1);
    m_delete = new VorraButton(VorraButton::Kind::danger, u"Delete Client"_s);
    m_delete->setObjectName(u"deleteClient"_s);
    connect(m_delete, &VorraButton::clicked, this, [this] { ClientActions::deleteClient(m_model, m_id); });
    // The question is put together when the lambda runs, not when the editor is built, so it
    // carries the client's present name: "Acme" gives "Delete the client “Acme”?", and an empty
    // name gives "Delete this client?".
    ButtonKeys::askFirst(m_delete, confirming(m_model, [this] {
        const QString name = client().name;
        return Question { name.isEmpty() ? u"Delete this client?"_s
                                         : u"Delete the client \u201c"_s + name + u"\u201d?"_s,
            u"A client with invoices is archived instead."_s, u"Delete Client"_s };
    }));
    closing->addWidget(m_delete);
    col->addLayout(closing);
    // Takes up the spare height, so the cards stay together at the top of a tall pane.
    col->addStretch(1);
    // The client's fields first, in reading order; then the button that makes a project, those of
    // the header, which make an invoice or open the re-billing, and the one that deletes the client.
    TabOrder::chain({ m_archived, m_projects->addButton(), m_newInvoice, m_rebill, m_delete });

    // Has to come last, since it reaches into the widgets and both cards made above.
    refresh();
}

QLineEdit* ClientEditor::titleField() const
{
    return m_title;
}

// Gives a copy, looked up anew at each call. When the books hold no client with this id, the
// result is a client with an empty name, so callers need no check and the fields show blank.
Client ClientEditor::client() const
{
    return OpenBooks::of(m_model).lib().client(m_id).value_or(Client(QString()));
}

// The one way from the plain fields and the archived box into the books. `edit` should touch only
// its own field, since the client it is given comes from the action and not from the widgets.
void ClientEditor::change(const std::function<void(Client&)>& edit)
{
    ClientActions::changeClient(m_model, m_id, edit);
}

void ClientEditor::refresh()
{
    const Library& library = OpenBooks::of(m_model).lib();
    // One copy serves the whole refresh, so the fields and the tax card show the same state of the
    // client.
    const Client c = client();
    const Business& business = library.business;
    const Currency home = library.home();

    m_title->showText(c.name);
    const ClientFigures figures = m_figures.figures(library, m_id);
    m_billed->setTextIfChanged(MoneyFormat::string(figures.billed, home));
    m_owed->setTextIfChanged(MoneyFormat::string(figures.owed, home));
    m_invoices->setTextIfChanged(QString::number(figures.invoices));
    // Offered only while the figures know of something unbilled for this client; the header closes
    // up when the button hides.
    m_rebill->setVisible(m_figures.hasUnbilled(library, m_id));

    m_contact->setText(c.contact);
    m_email->setText(c.email);
    m_phone->setText(c.phone);
    m_address->setText(c.address);
    m_country->setCode(c.country);
    // A state matters only between an Indian business and a client that is not foreign. The code
    // is set below even while the row is hidden, so the picker is right as soon as the row comes
    // back.
    m_stateRow->setVisible(business.isIndia() && !c.isForeign());
    m_state->setCode(c.stateCode);

    m_tax->refresh(business, c);
    // Unlike the tax card, this one is handed nothing here: it was given the model, the id and the
    // figures when it was made.
    m_projects->refresh();
    m_archived->setChecked(c.archived);
}
