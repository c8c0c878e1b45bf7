/*
 * Prepares an email for one document and hands it to the mail app. The text comes from
 * Reminder::draft for the current tone and is kept in m_subject and m_body, which follow the
 * person's typing and are what send() passes on. refresh() redraws what depends on the books and
 * leaves that text alone; fill() replaces it, so it runs only at the opening and when another tone
 * is chosen. The constructor therefore builds the widgets, settles the tone, fills the text and
 * then draws.
 */
#include "ReminderSheet.h"

#include "AppModel/DocumentActions.h"
#include "AppModel/OpenBooks.h"
#include "SheetFrame.h"
#include "SheetParts.h"

#include "Accessibility/Accessible.h"
#include "Fields/KField.h"
#include "Fields/KTextArea.h"
#include "Fields/SegmentPicker.h"
#include "Pieces/OneLineLabel.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"
#include "Views/Row.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kReminderWidth = 560;
constexpr int kReminderLabelWidth = 56;
constexpr int kToneWidth = 320;
constexpr int kBodyHeight = 220;

} // namespace

ReminderSheet::ReminderSheet(AppModel& model, const Sheet& sheet, QWidget* parent)
    : SheetDialog(model, sheet, kReminderWidth, u"Email invoice"_s,
        u"Vorra opens a new email in Mail with the PDF attached. You read it and press Send."_s, parent)
    , m_docID(sheet.record)
{
    build();
    // The tone the document is due, whether or not the tone control shows.
    if (const std::optional<Document> document = OpenBooks::of(this->model()).lib().document(m_docID)) {
        // Days past the due date, not below zero: due on 1 March, 11 March gives 10, while 25
        // February gives 0 rather than a negative count.
        const qint64 overdue = std::max<qint64>(0, document->dueDate.daysUntil(Day::today()));
        m_tone = Reminder::suggestedTone(overdue, document->remindersSent);
    }
    fill();
    refreshNow();
    m_subjectField->lineEdit()->setFocus();
}

void ReminderSheet::build()
{
    QVBoxLayout* column = SheetParts::column(10);

    m_tonePicker = new SegmentPicker;
    m_tonePicker->setObjectName(u"tone"_s);
    m_tonePicker->setAccessibleName(u"Tone"_s);
    QStringList titles;
    // The titles follow allCases, so a segment's index is also the tone's index there; refresh()
    // and chooseTone() both rely on this.
    for (Reminder::Tone tone : allCases<Reminder::Tone>())
        titles.append(Reminder::title(tone));
    m_tonePicker->setItems(titles);
    connect(m_tonePicker, &SegmentPicker::selectionChosen, this, &ReminderSheet::chooseTone);
    // Labelled like the rows under it, its label in their column.
    m_toneRow = new Row(u"Tone"_s, kReminderLabelWidth, m_tonePicker);
    m_toneRow->setFixedWidth(kToneWidth);
    column->addWidget(m_toneRow);

    m_recipient = new ThemedLabel(QString(), Theme::Typo::body(), Theme::ink);
    m_recipient->setObjectName(u"recipient"_s);
    column->addWidget(new Row(u"To"_s, kReminderLabelWidth, m_recipient));

    m_subjectField = new KField(QString());
    m_subjectField->setObjectName(u"subject"_s);
    connect(m_subjectField, &KField::textEdited, this, [this](const QString& text) { m_subject = text; });
    column->addWidget(new Row(u"Subject"_s, kReminderLabelWidth, m_subjectField));

    m_bodyArea = new KTextArea(QString(), kBodyHeight);
    m_bodyArea->setObjectName(u"body"_s);
    Accessible::setName(m_bodyArea, u"Message"_s);
    connect(m_bodyArea, &KTextArea::textEdited, this, [this](const QString& text) { m_body = text; });
    column->addWidget(m_bodyArea);
    frame()->addItem(column);

    // Eliding in the middle keeps the end of a long file name, its extension, in view.
    m_attaches = new OneLineLabel(QString(), Theme::Typo::small(), Theme::ink3, Qt::ElideMiddle);
    m_attaches->setObjectName(u"attaches"_s);
    m_attaches->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    VorraButton* open = makePrimaryButton(u"Open in Mail"_s);
    connect(open, &QAbstractButton::clicked, this, &ReminderSheet::send);
    QHBoxLayout* row = buttonRow({ makeCancelButton(), open });
    row->insertWidget(0, m_attaches, 1);
    // What stood first in the button row is now at index 1; with its stretch set to 0, the file
    // name alone takes the spare width.
    row->setStretch(1, 0);
    frame()->addItem(row);
}

// Subject and message aren't touched, so a change in the books while the sheet is open doesn't
// discard what was typed.
void ReminderSheet::refresh()
{
    const Library& lib = OpenBooks::of(model()).lib();
    const std::optional<Document> document = lib.document(m_docID);
    // True only when the document exists, which is why the tone row's condition below may read
    // document->kind without another check.
    const bool sent = document && document->sentOn;
    // A document that is gone is titled like an unsent invoice, "Email invoice". The :: is needed
    // because the local variable title hides the function of that name.
    const QString title
        = sent ? u"Payment reminder"_s : u"Email "_s + ::title(document ? document->kind : DocKind::invoice).toLower();
    frame()->setTitle(title);
    setWindowTitle(title);

    m_toneRow->setVisible(sent && document->kind == DocKind::invoice);
    m_tonePicker->setSelection(int(allCases<Reminder::Tone>().indexOf(m_tone)));

    const std::optional<Client> client = document ? lib.client(document->clientID) : std::nullopt;
    const QString email = client ? client->email : QString();
    m_recipient->setTextIfChanged(email.isEmpty() ? u"No email on file for this client"_s : email);
    m_recipient->setColorName(email.isEmpty() ? Theme::brick : Theme::ink);

    m_attaches->setTextIfChanged(
        u"Attaches "_s + (document ? DocumentActions::pdfName(model(), *document) : QString()));
}

// Overwrites any edits with a fresh draft. If the document is gone, the fields and members stay as
// they are.
void ReminderSheet::fill()
{
    const std::optional<Document> document = OpenBooks::of(model()).lib().document(m_docID);
    if (!document)
        return;
    const Reminder::Draft mail = Reminder::draft(*document, OpenBooks::of(model()).lib(), m_tone, Day::today());
    m_subject = mail.subject;
    m_body = mail.body;
    m_subjectField->setText(m_subject);
    m_bodyArea->setText(m_body);
}

void ReminderSheet::chooseTone(int index)
{
    const QList<Reminder::Tone>& tones = allCases<Reminder::Tone>();
    // Choosing the tone already in force stops here, so pressing the selected segment again
    // doesn't wipe an edited message.
    if (index < 0 || index >= tones.size() || tones[index] == m_tone)
        return;
    // The tone is stored before fill(), which drafts from m_tone.
    m_tone = tones[index];
    m_tonePicker->setSelection(index);
    fill();
}

void ReminderSheet::send()
{
    if (!OpenBooks::of(model()).lib().document(m_docID)) {
        reject(); // the document has gone
        return;
    }
    // The announcement is made on the window behind, as this sheet is about to close. QPointer
    // turns null if that window is destroyed during the call to email().
    const QPointer<QWidget> window = parentWidget() ? parentWidget()->window() : nullptr;
    // The tone is passed even when its row is hidden; it is then the one suggested at the opening.
    if (DocumentActions::email(model(), m_docID, m_tone, m_body, m_subject))
        Accessible::sayAtOnce(window, u"Handed to your mail app."_s);
    accept();
}
