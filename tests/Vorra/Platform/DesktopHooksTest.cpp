#include "Platform/DesktopHooks.h"
#include "support/TestValues.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

TEST(DesktopHooks, OnlyAPlainAddressIsGivenToTheMailTool)
{
    const struct {
        QString to;
        std::optional<QString> passed;
    } cases[] = {
        { u"a@b.com"_s, u"a@b.com"_s },
        { u"  accounts@nandi.example "_s, u"accounts@nandi.example"_s },
        { u"a@b.com?attach=secret.txt"_s, std::nullopt },
        { u"-a@b.com"_s, std::nullopt },
        { u"--attach=/etc/passwd@x"_s, std::nullopt },
        { u"a@b.com&cc=c@d.com"_s, std::nullopt },
        { u"a@b.com,c@d.com"_s, std::nullopt },
        { u"a@b.com;c@d.com"_s, std::nullopt },
        { u"Name <a@b.com>"_s, std::nullopt },
        { u"o'brien@b.com"_s, std::nullopt },
        { u"a\"@b.com"_s, std::nullopt },
        { u"a@b.com#x"_s, std::nullopt },
        { u"a @b.com"_s, std::nullopt },
        { u"mailto:a@b.com"_s, std::nullopt },
        { u""_s, std::nullopt },
        { u"not an address"_s, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopHooks::plainRecipient(c.to), c.passed) << c.to.toStdString();
}

TEST(DesktopHooks, MailToolArgumentsAreOneValueEach)
{
    const Reminder::Draft draft { u"a@b.com"_s, u"Invoice INV/25-26/001\r\nBcc: x@y.com"_s,
        u"Hello,\n\n-n Thanks\n"_s };
    EXPECT_EQ(DesktopHooks::xdgEmailArguments(draft, u"/books/Invoices/2025-26/Invoice INV-1 nandi.pdf"_s),
        QStringList({ u"--utf8"_s, u"--subject"_s, u"Invoice INV/25-26/001  Bcc: x@y.com"_s, u"--body"_s,
            u"Hello,\n\n-n Thanks\n"_s, u"--attach"_s, u"/books/Invoices/2025-26/Invoice INV-1 nandi.pdf"_s,
            u"a@b.com"_s }));

    // No recipient, no attachment, empty texts: only what the tool accepts.
    const Reminder::Draft bare { u"a@b.com?attach=secret.txt"_s, QString(), QString() };
    EXPECT_EQ(DesktopHooks::xdgEmailArguments(bare, std::nullopt), QStringList({ u"--utf8"_s }));
}

TEST(DesktopHooks, InstallingPutsEveryHookInPlace)
{
    AppModel model(QStringLiteral("/nonexistent/Library"), std::make_shared<ManualScheduler>());
    installDesktopHooks(model);
    using Compose = MailOutcome (*)(const Reminder::Draft&, const std::optional<QString>&);
    ASSERT_NE(model.mailer.target<Compose>(), nullptr);
    EXPECT_EQ(*model.mailer.target<Compose>(), &DesktopHooks::compose);
    EXPECT_TRUE(model.reveal && model.pickSaveURL && model.pickFolder && model.pickFiles && model.confirm);
    using CopyText = void (*)(const QString&);
    ASSERT_NE(model.copyText.target<CopyText>(), nullptr);
    EXPECT_EQ(*model.copyText.target<CopyText>(), &DesktopHooks::copyText);
}

// A stand-in for xdg-email that writes each argument it gets on a line of its own and ends with
// the status it is told.
class FakeMailTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QFile tool(m_folder.filePath(u"xdg-email"_s));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
                   "exit \"$(cat \"$(dirname \"$0\")/status\")\"\n");
        tool.close();
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_folder.path()) + ":" + m_path);
    }
    void TearDown() override { qputenv("PATH", m_path); }

    void exitWith(int status)
    {
        QFile file(m_folder.filePath(u"status"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(status));
    }

    QStringList arguments() const
    {
        QFile file(m_folder.filePath(u"args"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList list = QString::fromUtf8(file.readAll()).split(u"\n--\n"_s);
        list.removeLast();
        return list;
    }

    QTemporaryDir m_folder;
    QByteArray m_path;
};

TEST_F(FakeMailTool, ComposeRunsTheToolWithoutAShell)
{
    exitWith(0);
    const Reminder::Draft draft { u"a@b.com"_s, u"Invoice $(touch pwned) `id`"_s, u"Line one\nLine 'two'\n"_s };
    EXPECT_EQ(DesktopHooks::compose(draft, u"/tmp/a file.pdf"_s), MailOutcome::taken());
    EXPECT_EQ(arguments(), DesktopHooks::xdgEmailArguments(draft, u"/tmp/a file.pdf"_s));
    EXPECT_FALSE(QFile::exists(m_folder.filePath(u"pwned"_s)));
}

// A mail tool that fails is believed (it has tried the mail link itself), and says why in the
// user's words; no mail tool at all, and no mail link that opens (none does offscreen), says so too.
TEST_F(FakeMailTool, ComposeSaysWhyTheMailWasNotTaken)
{
    const struct {
        int status;
        QString reason;
    } cases[] = {
        { 3, u"no mail program is set up"_s },
        { 4, u"the mail program didn’t start"_s },
        { 2, u"the PDF to attach is missing"_s },
        { 9, u"xdg-email stopped with status 9"_s },
    };
    for (const auto& c : cases) {
        exitWith(c.status);
        EXPECT_EQ(DesktopHooks::compose({ u"a@b.com"_s, u"Subject"_s, u"Body"_s }, std::nullopt),
            MailOutcome::notTaken(c.reason))
            << c.status;
    }
    EXPECT_FALSE(arguments().isEmpty());

    QTemporaryDir empty;
    qputenv("PATH", QFile::encodeName(empty.path()));
    EXPECT_EQ(DesktopHooks::compose({ u"a@b.com"_s, u"Subject"_s, u"Body"_s }, std::nullopt),
        MailOutcome::notTaken(u"xdg-email isn’t installed and nothing opens mail links"_s));
}

// The desktop's question answered from the keyboard alone, the keys pressed where its keyboard is
// once it shows: a question whose answer loses something keeps it for any key pressed twice, and
// loses it only when the person moves to its button. What the button costs is the question's own
// word, whatever the button's words, and a question that says nothing of it is taken to lose.
TEST(DesktopHooks, AQuestionThatLosesSomethingKeepsByDefault)
{
    using Risk = Question::Risk;
    const struct {
        QString button;
        std::optional<Risk> risk; // none: the question does not say
        QList<Qt::Key> keys;
        bool answer;
    } cases[] = {
        { u"Remove Rate"_s, Risk::loses, { Qt::Key_Space }, false },
        { u"Remove Rate"_s, Risk::loses, { Qt::Key_Return }, false },
        { u"Remove Rate"_s, Risk::loses, { Qt::Key_Enter }, false },
        { u"Overwrite"_s, Risk::loses, { Qt::Key_Return }, false },
        { u"Erase"_s, Risk::loses, { Qt::Key_Space }, false },
        { u"Remove…"_s, Risk::loses, { Qt::Key_Return }, false },
        { u"Quit Anyway"_s, Risk::loses, { Qt::Key_Return }, false },
        { u"Remove Rate"_s, Risk::loses, { Qt::Key_Backtab, Qt::Key_Space }, true },
        { u"Don’t Save"_s, Risk::loses, { Qt::Key_Tab, Qt::Key_Space }, true },
        { u"Don’t Stop"_s, Risk::none, { Qt::Key_Return }, true }, // nothing is lost: the button is the default
        { u"Send"_s, Risk::none, { Qt::Key_Escape }, false },
        { u"Remove Rate"_s, std::nullopt, { Qt::Key_Return }, false },
        { u"Delete"_s, std::nullopt, { Qt::Key_Space }, false },
        { u"Delete"_s, std::nullopt, { Qt::Key_Backtab, Qt::Key_Space }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.button + u" by "_s + QString::number(c.keys.size()) + u" keys"_s).toStdString());
        QString focused;
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            answer.stop();
            QApplication::setActiveWindow(box);
            focused = qobject_cast<QAbstractButton*>(box->focusWidget())
                ? static_cast<QAbstractButton*>(box->focusWidget())->text()
                : QString();
            for (const Qt::Key key : c.keys)
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
            QTimer::singleShot(200, box, &QMessageBox::reject); // a key that answered nothing
        });
        answer.start();
        Question question { u"Remove the USD rate?"_s, u"Expenses keep their rate."_s, c.button };
        if (c.risk)
            question.risk = *c.risk;
        EXPECT_EQ(DesktopHooks::alert(question), c.answer);
        EXPECT_EQ(str(focused), str(c.risk == Risk::none ? c.button : u"Cancel"_s));
    }
}
