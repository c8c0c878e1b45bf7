#include "Platform/DesktopHooks.h"
#include "support/Patience.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the open dialog showed while a person used it.
struct Seen {
    QString filter;
    QStringList listed;
};

// Runs the desktop's file chooser for the types in the folder; once it lists the folder, types the
// names as a person would and presses Return.
QStringList chooseIn(const QString& folder, const FileTypes& types, const QString& typed, Seen& seen)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, folder, typed, &seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        dialog->setDirectory(folder);
        auto* files = dialog->findChild<QFileSystemModel*>();
        const QModelIndex root = files->index(folder);
        (void)QTest::qWaitFor([&] { return files->rowCount(root) > 0; }, kPatientMs);
        seen.filter = dialog->selectedNameFilter();
        for (int row = 0; row < files->rowCount(root); ++row)
            seen.listed << files->fileName(files->index(row, 0, root));
        seen.listed.sort();
        auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start();
    return DesktopHooks::openPanel(types);
}

} // namespace

// The receipt chooser opens on every receipt file, whatever the letter case of its name, and a
// photo typed together with a PDF comes back with it.
TEST(FileChooser, OpensOnEveryFileItTakesAndReturnsAllChosen)
{
    QTemporaryDir folder;
    for (const QString& name : { u"Bill.pdf"_s, u"photo.PNG"_s, u"Scan.Pdf"_s, u"mail.eml"_s, u"notes.txt"_s }) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Seen seen;
    const QStringList chosen = chooseIn(
        folder.path(), chooserTypes(u"Receipts"_s, FileType::receipts()), u"\"Bill.pdf\" \"photo.PNG\""_s, seen);
    EXPECT_TRUE(seen.filter.startsWith(u"Receipts ("_s)) << seen.filter.toStdString();
    EXPECT_EQ(seen.listed, QStringList({ u"Bill.pdf"_s, u"Scan.Pdf"_s, u"mail.eml"_s, u"photo.PNG"_s }));
    EXPECT_EQ(chosen, QStringList({ folder.filePath(u"Bill.pdf"_s), folder.filePath(u"photo.PNG"_s) }));
}

// Each of the desktop's dialogs opens over the window the person works in, also while the desktop
// has not given that window the keyboard back yet (after a dialog closed a moment before, on a busy
// machine), and gives it back as it closes, with the focus where it was.
TEST(FileChooser, EveryDialogGivesTheKeyboardBackToTheWindowItOpenedOver)
{
    const FileTypes statements { { u"Bank statements"_s, { u"*.csv"_s } } };
    const struct {
        QString dialog;
        std::function<void()> run;
    } cases[] = {
        { u"the open dialog"_s, [&statements] { (void)DesktopHooks::openPanel(statements); } },
        { u"the save dialog"_s, [&statements] { (void)DesktopHooks::savePanel(u"Report.csv"_s, statements); } },
        { u"the folder dialog"_s, [] { (void)DesktopHooks::folderPanel(u"Choose a folder"_s); } },
        { u"the question"_s,
            [] {
                (void)DesktopHooks::alert(Question { u"Delete the line?"_s, {}, u"Delete"_s });
            } },
    };
    QMainWindow window;
    auto* box = new QLineEdit;
    window.setCentralWidget(box);
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog.toStdString());
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatientMs));
        box->setFocus();
        QApplication::setActiveWindow(nullptr);
        QWidget* over = nullptr;
        auto* poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [poll, &over] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            over = dialog->parentWidget();
            dialog->close();
        });
        poll->start();
        c.run();
        EXPECT_EQ(over, &window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, kPatientMs));
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
}
