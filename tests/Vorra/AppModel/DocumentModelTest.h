#pragma once

#include "AppModel/DocumentActions.h"
#include "AppModel/PDFArchive.h"
#include "ModelTestSupport.h"

#include "Books/Lifecycle.h"
#include "support/BooksBuilder.h"
#include "support/Patience.h"

#include <QFileInfo>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Loaded books of a Karnataka business with two clients (one in Karnataka, one in Maharashtra),
// and platform hooks that record what they were asked and answer as the test says.
class DocumentModelTest : public ModelTest {
protected:
    struct Mail {
        Reminder::Draft draft;
        std::optional<QString> attachment;
    };

    void SetUp() override
    {
        ModelTest::SetUp();
        LibraryStore(libraryPath())
            .save(BooksBuilder()
                      .email(u"hello@kaveri.example"_s)
                      .client({ .name = u"Nandi Foods"_s, .stateCode = u"29"_s, .email = u"accounts@nandi.example"_s })
                      .client({ .name = u"Acme Traders"_s, .stateCode = u"27"_s })
                      .build());
        m_model->load();
        ASSERT_TRUE(m_model->books().loaded());

        m_model->mailer = [this](const Reminder::Draft& draft, const std::optional<QString>& attachment) {
            m_mails.append({ draft, attachment });
            return m_mailOutcome;
        };
        m_model->copyText = [this](const QString& text) { m_copied.append(text); };
        m_model->reveal = [this](const QString& path) { m_revealed.append(path); };
        m_model->pickSaveURL = [this](const QString& name, const FileTypes& types) {
            m_proposedNames.append(name);
            m_offeredTypes = types;
            return m_saveAnswer;
        };
        m_model->pickFolder = [this](const QString& prompt) {
            m_prompts.append(prompt);
            return m_folderAnswer;
        };
        m_model->pickFiles = [this](const FileTypes& types) {
            m_offeredTypes = types;
            return m_filesAnswer;
        };
        m_model->confirm = [this](const Question& question) {
            m_questions.append(question);
            return m_confirmAnswer;
        };
    }

    const Client& nandi() const { return m_model->books().lib().clients.at(0); }
    const Client& acme() const { return m_model->books().lib().clients.at(1); }

    Document document(const QUuid& id) const { return m_model->books().lib().document(id).value(); }

    // A draft of the kind for the client, with one line of one unit at the price (18 % GST).
    QUuid draft(DocKind kind, const std::optional<QUuid>& client, qint64 priceMinor, Day issued = { 2025, 6, 1 })
    {
        Document made = DocumentActions::newDocument(*m_model, kind, client);
        made.lines = { Line(u"Design work"_s, 1000, priceMinor, 1800) };
        made.issueDate = issued;
        made.dueDate = issued.addingDays(15);
        made.roundOff = false;
        DocumentActions::update(*m_model, made);
        return made.id;
    }

    // An issued invoice to Nandi Foods for the price plus 18 % GST, its PDF archived.
    QUuid issuedInvoice(qint64 priceMinor, Day issued = { 2025, 6, 1 })
    {
        const QUuid id = draft(DocKind::invoice, nandi().id, priceMinor, issued);
        DocumentActions::issue(*m_model, id);
        EXPECT_EQ(document(id).state, DocState::issued);
        waitForArchives();
        return id;
    }

    // Lets the PDFs the actions asked for be written into the library.
    void waitForArchives() const { m_model->pdfArchive().waitForPending(); }

    QString toastText() const { return m_model->toast().current() ? m_model->toast().current()->text : QString(); }
    QString toastSymbol() const { return m_model->toast().current() ? m_model->toast().current()->symbol : QString(); }

    // The PDFs archived under the library's Invoices folder, as paths below it.
    QStringList archived() const
    {
        waitForArchives();
        QStringList files;
        const QString root = libraryPath() + u"/Invoices"_s;
        for (const QFileInfo& year : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            for (const QString& name : QDir(year.filePath()).entryList(QDir::Files, QDir::Name))
                files << year.fileName() + u'/' + name;
        }
        return files;
    }

    // Waits on the event loop until the future has finished.
    template <typename T>
    static void await(const QFuture<T>& future)
    {
        ASSERT_TRUE(QTest::qWaitFor([&future] { return future.isFinished(); }, kPatientMs));
    }

    QList<Mail> m_mails;
    MailOutcome m_mailOutcome = MailOutcome::taken();
    QStringList m_copied;
    QStringList m_revealed;
    QStringList m_proposedNames;
    FileTypes m_offeredTypes;
    std::optional<QString> m_saveAnswer;
    QStringList m_prompts;
    std::optional<QString> m_folderAnswer;
    QStringList m_filesAnswer;
    QList<Question> m_questions;
    bool m_confirmAnswer = true;
};
