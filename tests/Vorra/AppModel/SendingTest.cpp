/*
 * Drives DocumentActions::email against a model whose mail hand-off is captured: the fixture
 * collects the outgoing mails in m_mails and answers each with m_mailOutcome. The tests make a
 * document, send it once or several times, then compare the captured mail, the toast and the
 * stored document. The first send the mail program takes sets sentOn; later ones count as
 * reminders. Expected mails are rebuilt with Reminder::draft, so what is checked is which document
 * state, tone and day go into a mail, not its wording.
 */
#include "AppModel/DocumentActions.h"
#include "DocumentModelTest.h"

TEST_F(DocumentModelTest, SendingADraftIssuesItAndHandsOverTheMailWithItsPDF)
{
    const QUuid id = draft(DocKind::invoice, nandi().id, 50000);
    DocumentActions::email(*m_model, id);
    const Document sent = document(id);
    // Stops the test if issuing failed, because the next line dereferences the number.
    ASSERT_EQ(sent.state, DocState::issued);
    EXPECT_EQ(toastText(), u"Issued "_s + *sent.number); // the only message
    ASSERT_EQ(m_mails.size(), 1);
    // The mail is composed before the send is recorded, so the sentOn that the hand-off set is
    // taken off the copy before drafting the expected mail from it.
    Document beforeSending = sent;
    beforeSending.sentOn.reset();
    const Reminder::Draft expected
        = Reminder::draft(beforeSending, m_model->books().lib(), Reminder::Tone::friendly, Day(2025, 6, 15));
    EXPECT_EQ(m_mails[0].draft, expected);
    EXPECT_EQ(m_mails[0].draft.to, u"accounts@nandi.example"_s);
    ASSERT_TRUE(m_mails[0].attachment);
    EXPECT_EQ(QFileInfo(*m_mails[0].attachment).fileName(), DocumentActions::pdfName(*m_model, sent));
    EXPECT_TRUE(QFileInfo(*m_mails[0].attachment).isFile());
    EXPECT_EQ(sent.sentOn, Day(2025, 6, 15));
    // The first send is not a reminder: it sets sentOn and leaves the count at 0.
    EXPECT_EQ(sent.remindersSent, 0);
}

TEST_F(DocumentModelTest, ADraftThatCannotBeIssuedIsNotSent)
{
    const QUuid id = draft(DocKind::invoice, std::nullopt, 50000);
    DocumentActions::email(*m_model, id);
    EXPECT_EQ(toastText(), u"Choose who this is for first."_s);
    EXPECT_TRUE(m_mails.isEmpty());
    EXPECT_FALSE(document(id).sentOn);

    // Estimates need a client too, although their issuing shows no toast when it succeeds.
    const QUuid estimate = draft(DocKind::estimate, std::nullopt, 50000);
    DocumentActions::email(*m_model, estimate);
    EXPECT_EQ(toastText(), u"Choose who this is for first."_s);
    EXPECT_EQ(toastSymbol(), u"exclamationmark.triangle"_s);
    EXPECT_TRUE(m_mails.isEmpty());
}

TEST_F(DocumentModelTest, SendingADraftEstimateNumbersItQuietly)
{
    const QUuid id = draft(DocKind::estimate, nandi().id, 50000, { 2025, 6, 10 });
    DocumentActions::email(*m_model, id);
    const Document sent = document(id);
    EXPECT_EQ(sent.state, DocState::issued);
    // Sending on 15 June keeps the draft's own date, 10 June.
    EXPECT_EQ(sent.issueDate, Day(2025, 6, 10));
    // An invoice issued by sending announces its number in a toast; an estimate does not.
    EXPECT_FALSE(m_model->toast().current());
    ASSERT_EQ(m_mails.size(), 1);
    ASSERT_TRUE(m_mails[0].attachment); // archived at the hand-off
    EXPECT_TRUE(QFileInfo(*m_mails[0].attachment).fileName().startsWith(u"Estimate EST-"_s));
}

TEST_F(DocumentModelTest, LaterSendsCountAsRemindersInTheSuggestedTone)
{
    const QUuid id = issuedInvoice(50000, { 2025, 5, 1 }); // due 16 May: 30 days late on 15 June
    DocumentActions::email(*m_model, id);
    // The day is looked up at each send, so changing the variable between calls moves the model's
    // today. It belongs to the whole process and is put back below.
    qputenv("VORRA_TODAY", "2025-06-20");
    DocumentActions::email(*m_model, id);
    DocumentActions::email(*m_model, id);
    qputenv("VORRA_TODAY", "2025-06-15");
    const Document sent = document(id);
    EXPECT_EQ(sent.sentOn, Day(2025, 6, 15));
    // Of three sends, the one on 15 June sets sentOn, and the two on 20 June bring the count to 2
    // and set lastReminder.
    EXPECT_EQ(sent.remindersSent, 2);
    EXPECT_EQ(sent.lastReminder, Day(2025, 6, 20));
    ASSERT_EQ(m_mails.size(), 3);
    // Firm when a week late or once reminded; final from a month late or twice reminded.
    Document asSent = sent;
    // The count is taken back to 0 because neither of the two mails compared had a reminder before
    // it: the second send was itself the first reminder.
    asSent.remindersSent = 0;
    EXPECT_EQ(m_mails[0].draft.subject,
        Reminder::draft(asSent, m_model->books().lib(), Reminder::Tone::firm, Day(2025, 6, 15)).subject);
    // On 20 June the invoice is 35 days late, which alone makes the tone final, as no reminder had
    // been counted yet. The 30 days of the first mail still gave firm.
    EXPECT_EQ(m_mails[1].draft.subject,
        Reminder::draft(asSent, m_model->books().lib(), Reminder::Tone::final, Day(2025, 6, 20)).subject);
}

TEST_F(DocumentModelTest, SuggestedToneFollowsTheDaysLate)
{
    // Today is 15 June. Issued 10 June means due 25 June, so not late and friendly; 21 May means
    // due 5 June; 21 April means due 6 May.
    const struct {
        Day issued; // due 15 days later
        Reminder::Tone tone;
    } cases[] = {
        { { 2025, 6, 10 }, Reminder::Tone::friendly }, { { 2025, 5, 21 }, Reminder::Tone::firm }, // 10 days late
        { { 2025, 4, 21 }, Reminder::Tone::final }, // 40 days late
    };
    for (const auto& c : cases) {
        // A new invoice for each case, so that no reminder counted in an earlier round can raise
        // the tone.
        const QUuid id = issuedInvoice(50000, c.issued);
        DocumentActions::email(*m_model, id);
        Document before = document(id);
        before.sentOn.reset();
        EXPECT_EQ(m_mails.last().draft, Reminder::draft(before, m_model->books().lib(), c.tone, Day(2025, 6, 15)))
            << c.issued.iso().toStdString();
    }
}

TEST_F(DocumentModelTest, TheSheetsSubjectAndBodyReplaceTheDraftsEvenWhenEmpty)
{
    const QUuid id = issuedInvoice(50000);
    // The body is passed before the subject. A text given here takes the place of the draft's own,
    // while std::nullopt, as in the second call, keeps what Reminder::draft composed.
    DocumentActions::email(*m_model, id, Reminder::Tone::final, u"Please pay"_s, u""_s);
    ASSERT_EQ(m_mails.size(), 1);
    EXPECT_EQ(m_mails[0].draft.subject, u""_s);
    EXPECT_EQ(m_mails[0].draft.body, u"Please pay"_s);
    DocumentActions::email(*m_model, id, Reminder::Tone::final, std::nullopt, std::nullopt);
    EXPECT_EQ(m_mails[1].draft,
        Reminder::draft(document(id), m_model->books().lib(), Reminder::Tone::final, Day(2025, 6, 15)));
}

// A mail the mail program did not take is not recorded as sent; the toast says why and offers the
// mail's text and its PDF, so the user can send it themselves.
TEST_F(DocumentModelTest, NothingIsRecordedWhenTheMailProgramCouldNotBeOpened)
{
    const QUuid id = issuedInvoice(50000);
    m_mailOutcome = MailOutcome::notTaken(u"no mail program is set up"_s);
    DocumentActions::email(*m_model, id);
    // Had the first failed try been recorded, this one would count as a reminder; both must leave
    // the document as it was.
    DocumentActions::email(*m_model, id);
    // The fixture collects the attempts the mail program did not take as well.
    ASSERT_EQ(m_mails.size(), 2);
    EXPECT_FALSE(document(id).sentOn);
    EXPECT_EQ(document(id).remindersSent, 0);
    EXPECT_EQ(toastText(), u"Couldn’t open your mail app: no mail program is set up."_s);
    EXPECT_EQ(toastSymbol(), u"exclamationmark.triangle"_s);
    const Toast::Message shown = *m_model->toast().current();
    EXPECT_EQ(shown.action, u"Copy Text"_s);
    EXPECT_EQ(shown.secondAction, u"Show PDF"_s);

    // A reference into m_mails, good only until the next send appends to the list, so it is last
    // used before that.
    const Reminder::Draft& mail = m_mails.last().draft;
    m_model->toast().pressAction();
    EXPECT_EQ(
        m_copied, QStringList({ u"To: accounts@nandi.example\nSubject: "_s + mail.subject + u"\n\n"_s + mail.body }));
    // Sent again to have a fresh toast whose second action can be pressed.
    DocumentActions::email(*m_model, id);
    m_model->toast().pressSecondAction();
    ASSERT_TRUE(m_mails.last().attachment);
    EXPECT_EQ(m_revealed, QStringList({ *m_mails.last().attachment }));
    // Still the one text from before: showing the PDF copies nothing.
    EXPECT_EQ(m_copied.size(), 1);

    // No reason to give: the plain message.
    m_mailOutcome = MailOutcome::notTaken();
    DocumentActions::email(*m_model, id);
    EXPECT_EQ(toastText(), u"Couldn’t open your mail app."_s);

    m_mailOutcome = MailOutcome::taken();
    // After four tries that were not taken, the first one that is counts as the first send.
    DocumentActions::email(*m_model, id);
    EXPECT_EQ(document(id).sentOn, Day(2025, 6, 15));
}

TEST_F(DocumentModelTest, AnUnwritableArchiveStillSendsTheMailWithoutAttachment)
{
    const QUuid id = issuedInvoice(50000);
    // The year's folder replaced by a plain file: nothing can be archived in it.
    const QString year = libraryPath() + u"/Invoices/2025-26"_s;
    ASSERT_TRUE(QDir(year).removeRecursively());
    QFile blocker(year);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Failing to archive the PDF does not stop the send: the mail goes out without it and is
    // recorded as usual.
    DocumentActions::email(*m_model, id);
    ASSERT_EQ(m_mails.size(), 1);
    EXPECT_FALSE(m_mails[0].attachment);
    EXPECT_EQ(document(id).sentOn, Day(2025, 6, 15));
}
