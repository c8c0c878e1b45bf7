#pragma once

// Files that come into the books: handed over by later starts of the program as "Open With" starts
// it (one start with several files, or two at once), while the person types or between two things
// they do; dropped on the window; or chosen after Ctrl+I (receipts) or Ctrl+Shift+I (statements).
// The program runs as it runs for a person: its delegate made the window and takes what later
// starts hand over. What comes is filed as its way says (a drop that holds a statement imports only
// the statements); a receipt already filed, byte for byte, makes no second expense and no second
// copy of its file; a new one makes one expense, a statement its lines. The texts the files bring go
// into the books as the boxes would keep them, at once, not only once the books are read again. A
// screen reader hears of every file: the receipts filed and those filed already counted, a file
// refused named. And what others hand over takes nothing the person has: not the keyboard, the
// screen, the open record or the sheet.

#include "Filed.h"

#include "AppModel/OpenBooks.h"
#include "AppModel/Toast.h"
#include "LibraryStore/LibraryStore.h"
#include "VorraApp/AppDelegate.h"
#include "VorraApp/SingleInstance.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

namespace WaysIn {

// How long later starts may take to hand their files over and have them filed, on a busy machine:
// only a hang takes longer.
constexpr int kArrivalMs = 60000;

// The program as its start runs it: the delegate that reads the books and makes the window the
// person works in, and takes the files of later starts on the same books.
void WaysInAtRandom::runTheProgram()
{
    m_delegate = std::make_unique<AppDelegate>(model());
    // The kit, the desktop's dialogs and the modes stay the test's.
    m_delegate->startKit = [](const QList<QColor>&) {};
    m_delegate->installHooks = [](AppModel&) {};
    m_delegate->runSnapshot = [](const QString&) {};
    m_delegate->runSelfTest = [] {};
    m_delegate->quitApplication = [] {};
    m_delegate->makeCheckForUpdatesAction
        = [](QObject* parent) { return new QAction(u"Check for Updates\u2026"_s, parent); };
    m_delegate->settingsUpdates = [] { return SettingsWindow::Updates {}; };
    // It reads the books the census made.
    model().saveNow();
    m_delegate->launch(QProcessEnvironment());
    if (!QTest::qWaitFor([this] { return m_delegate->isLaunched(); }, kArrivalMs)) {
        fail(u"the program never read its books"_s);
        return;
    }
    finish();
    m_fresh = lib();
    lendWindow(m_delegate->window());
    m_instance = std::make_unique<SingleInstance>();
    QObject::connect(m_instance.get(), &SingleInstance::filesReceived, m_delegate.get(), &AppDelegate::openFiles);
    QObject::connect(m_instance.get(), &SingleInstance::filesReceived, m_instance.get(),
        [this](const QStringList&) { ++m_arrivals; });
    m_instance->followBooksOf(model());
}

// Files to bring: a new receipt, a statement, a file named as one that holds none, or a copy of a
// receipt filed already; now and then two or three of them. `receipts` or `statements` alone keeps
// to those (a chooser offers nothing else).
QList<Handed> WaysInAtRandom::filesToBring(Bring only)
{
    const QString folder = scratch(u"brought"_s);
    QDir().mkpath(folder);
    QList<Handed> files;
    const int count = 1 + (chance(30) ? 1 + pick(2) : 0);
    for (int i = 0; i < count; ++i) {
        const int made = ++m_filesMade;
        const int kind = pick(100);
        if (only != Bring::statements && kind < 15) {
            if (std::optional<Handed> copy = copyOfFiled(lib(), libraryPath(), folder, made)) {
                files.append(*copy);
                continue;
            }
        }
        const Handed::Is is = only == Bring::receipts ? Handed::Is::receipt
            : only == Bring::statements               ? (kind < 85 ? Handed::Is::statement : Handed::Is::notAStatement)
            : kind < 65                               ? Handed::Is::receipt
            : kind < 90                               ? Handed::Is::statement
                                                      : Handed::Is::notAStatement;
        files.append(newFile(is, folder, made, m_rng));
    }
    return files;
}

QStringList pathsOf(const QList<Handed>& files)
{
    QStringList paths;
    for (const Handed& file : files)
        paths.append(file.path);
    return paths;
}

QString namesOf(const QList<Handed>& files)
{
    QStringList names;
    for (const Handed& file : files)
        names.append(u"\u00AB"_s + file.name() + u"\u00BB"_s);
    return names.join(u", "_s);
}

// Later starts of the program with the files, as Open With starts it, at once, each handing its
// files over and ending: true once they have, and the files are filed here; false, with why, when
// one handed nothing over.
bool WaysInAtRandom::laterStarts(const QList<QStringList>& starts, QString& why)
{
    const int arrivals = m_arrivals;
    std::vector<std::unique_ptr<QProcess>> started;
    for (const QStringList& files : starts) {
        auto second = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"VORRA_LIBRARY_DIR"_s, libraryPath());
        second->setProcessEnvironment(environment);
        second->setProgram(QStringLiteral(VORRA_PROGRAM));
        second->setArguments(files);
        second->start();
        started.push_back(std::move(second));
    }
    const auto ended = [&started] {
        return std::all_of(started.begin(), started.end(),
            [](const std::unique_ptr<QProcess>& p) { return p->state() == QProcess::NotRunning; });
    };
    if (!QTest::qWaitFor([&] { return m_arrivals >= arrivals + int(starts.size()) && ended(); }, kArrivalMs)) {
        for (const std::unique_ptr<QProcess>& second : started) {
            why += QString::fromUtf8(second->readAllStandardError()).trimmed();
            second->kill();
            second->waitForFinished(5000);
        }
        return false;
    }
    return true;
}

// Waits until what came in is in the books or refused: the delegate has filed what was handed over,
// the receipts are read, the statements imported; nothing is left running, and three turns in a row
// change neither the books nor the message shown.
void WaysInAtRandom::filed()
{
    std::optional<std::pair<quint64, QUuid>> last;
    int quiet = 0;
    (void)QTest::qWaitFor(
        [&] {
            finish();
            const bool busy = m_delegate->isFilingFiles() || model().screenState().scanning() > 0
                || QThreadPool::globalInstance()->activeThreadCount() > 0;
            const std::optional<Toast::Message>& shown = Toast::of(model()).current();
            const std::pair<quint64, QUuid> now { OpenBooks::of(model()).revision(), shown ? shown->id : QUuid() };
            quiet = !busy && last == now ? quiet + 1 : 0;
            last = now;
            return quiet >= 3;
        },
        kArrivalMs);
}

// The files dropped on the window, as a file manager drops them: over the window's rail.
void dropFiles(QWidget* window, const QStringList& paths)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    mime.setUrls(urls);
    QWidget* root = window->findChild<QWidget*>(u"rootView"_s);
    if (!root)
        return;
    const QPoint at(30, root->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(root, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(root, &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(root, &dropped);
    // The drop is taken in once it has returned.
    QApplication::processEvents();
}

// Where the person is in the program: the screen, the sheet, the record open.
struct PersonsPlace {
    Screen screen;
    std::optional<Sheet> sheet;
    std::optional<QUuid> expense;
    std::optional<QUuid> document;

    static PersonsPlace of(AppModel& model)
    {
        return { model.screenState().screen(), model.screenState().sheet(), model.selection().selectedExpense(),
            model.selection().selectedDoc() };
    }

    // What of it is no longer as it was, in words.
    QStringList takenBy(const PersonsPlace& now) const
    {
        QStringList taken;
        if (now.screen != screen)
            taken.append(u"the window went to "_s + Screens::title(now.screen));
        if (!(now.sheet == sheet))
            taken.append(u"the sheet changed"_s);
        if (now.expense != expense || now.document != document)
            taken.append(u"another record was opened"_s);
        return taken;
    }
};

// Files brought by `way` (made for it, unless given): handed over by later starts (one with every
// file, or two at once with half each), dropped on the window, or chosen after Ctrl+I or
// Ctrl+Shift+I; filed, and judged. What others hand over while the person is in the box at `index`
// (-1: none) leaves them where they are. None when the files never came; else what came.
std::optional<QList<Handed>> WaysInAtRandom::bringFiles(Bring way, int index, QList<Handed> files)
{
    if (files.isEmpty())
        files = filesToBring(way == Bring::receipts || way == Bring::statements ? way : Bring::any);
    const bool twoStarts = way == Bring::handedOver && files.size() > 1 && chance(50);
    const QString how = way == Bring::handedOver
        ? (twoStarts ? u"two later starts of the program at once with "_s : u"a later start of the program with "_s)
            + namesOf(files) + u", as Open With starts it,"_s
        : way == Bring::dropped  ? namesOf(files) + u" dropped on the window"_s
        : way == Bring::receipts ? u"Ctrl+I and "_s + namesOf(files) + u" chosen"_s
                                 : u"Ctrl+Shift+I and "_s + namesOf(files) + u" chosen"_s;
    step(how);
    const Library before = lib();
    const int filesBefore = receiptFiles(libraryPath());
    // A receipt whose bytes the file of an expense holds as it comes is one filed already.
    for (Handed& file : files) {
        if (file.is == Handed::Is::receipt && filedAlready(before, libraryPath(), digestOf(file.path)))
            file.is = Handed::Is::filedReceipt;
    }
    const PersonsPlace was = PersonsPlace::of(model());
    const qint64 heardFrom = heardUntilNow();
    QList<QStringList> handOvers;
    switch (way) {
    case Bring::handedOver:
    case Bring::any: {
        const QStringList paths = pathsOf(files);
        const qsizetype half = paths.size() / 2;
        if (twoStarts)
            handOvers = { paths.first(half), paths.mid(half) };
        QString why;
        if (!laterStarts(twoStarts ? handOvers : QList<QStringList> { paths }, why)) {
            fail(how + u" handed nothing over ("_s + why + u")"_s);
            return std::nullopt;
        }
        break;
    }
    case Bring::dropped:
        QApplication::setActiveWindow(window());
        dropFiles(window(), pathsOf(files));
        break;
    case Bring::receipts:
    case Bring::statements: {
        model().pickFiles = [paths = pathsOf(files)](const FileTypes&) { return paths; };
        QApplication::setActiveWindow(window());
        Typist::key(keysGoTo(), Qt::Key_I,
            way == Bring::receipts ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        model().pickFiles = [](const FileTypes&) { return QStringList(); };
        break;
    }
    }
    filed();
    judgeArrival(takenBy(files, way), before, filesBefore, how, heardFrom, handOvers);
    if (way != Bring::handedOver)
        return files;
    // Nothing the person did not start takes their keys, their screen, their record or their sheet.
    QStringList taken = was.takenBy(PersonsPlace::of(model()));
    if (index >= 0 && focusedBox() != index)
        taken.append(m_boxes.at(index).name + u" lost the keyboard"_s);
    if (!taken.isEmpty()) {
        fail(how + u" while the person typed: "_s + taken.join(u"; "_s));
        m_over = true; // what the keys do next is no longer what the person meant
        m_lost = true;
    }
    return files;
}

// The receipts among the files: what can come again and be found filed already.
QList<Handed> receiptsOf(const QList<Handed>& files)
{
    QList<Handed> receipts;
    for (const Handed& file : files) {
        if (!file.isStatement())
            receipts.append(file);
    }
    return receipts;
}

// Files handed over while the person types into the box at `index`; now and then its receipts
// again at once, which the books hold by then.
void WaysInAtRandom::filesArrive(int index)
{
    if (!m_instance || !m_instance->isListening())
        return;
    const std::optional<QList<Handed>> came = bringFiles(Bring::handedOver, index);
    if (came && !m_over && !receiptsOf(*came).isEmpty() && chance(25))
        (void)bringFiles(Bring::handedOver, index, receiptsOf(*came));
}

// Files brought to the window between two things the person does, each way they come: dropped,
// chosen after Ctrl+I or Ctrl+Shift+I, handed over by later starts; now and then two ways, one
// after the other.
void WaysInAtRandom::runFilesBrought()
{
    m_where = Where { { u"files dropped, chosen or handed over"_s, {} } };
    restore();
    giveTheKeyboardTo(window());
    goTo(QList<Screen> { Screen::vorra, Screen::expenses, Screen::bank }.at(pick(3)));
    for (int times = chance(30) ? 2 : 1; times > 0; --times) {
        const Bring way
            = QList<Bring> { Bring::handedOver, Bring::dropped, Bring::receipts, Bring::statements }.at(pick(4));
        if (!bringFiles(way, -1))
            return;
        closeAll();
        QApplication::setActiveWindow(window());
    }
}

// Where the books keep the receipt with these bytes: the expense's receipt whose file holds them.
std::optional<QString> filedAt(const Library& books, const QString& library, const QByteArray& digest)
{
    const LibraryStore store(library);
    for (const Expense& expense : books.expenses) {
        for (const Attachment& receipt : expense.attachments) {
            if (const std::optional<QString> path = store.url(receipt); path && digestOf(*path) == digest)
                return path;
        }
    }
    return std::nullopt;
}

// A receipt filed, whose file the person then removes from the books' folder or renames there, as a
// file manager does; then receipts from the same vendor, which a filing names as it named the first
// (another of its own, and now and then the first's bytes again, which no expense holds now): each
// is filed with a file of its own, never at the name the first expense still names, its file missing.
void WaysInAtRandom::runFilesMovedByHand()
{
    m_where = Where { { u"receipt files removed or renamed by hand"_s, {} } };
    restore();
    giveTheKeyboardTo(window());
    goTo(QList<Screen> { Screen::vorra, Screen::expenses }.at(pick(2)));
    const QString folder = scratch(u"brought"_s);
    QDir().mkpath(folder);
    const auto anyWay = [this] {
        return QList<Bring> { Bring::handedOver, Bring::dropped, Bring::receipts }.at(pick(3));
    };
    const Handed first = newFile(Handed::Is::receipt, folder, ++m_filesMade, m_rng);
    if (!bringFiles(anyWay(), -1, { first }))
        return;
    const std::optional<QString> filed = filedAt(lib(), libraryPath(), digestOf(first.path));
    if (!filed)
        return; // told as the arrival was judged
    const QFileInfo file(*filed);
    if (chance(50)) {
        step(u"the person removes \u00AB"_s + file.fileName() + u"\u00BB from the books' receipts"_s);
        QFile::remove(*filed);
    } else {
        const QString renamed = chance(50) ? file.dir().filePath(u"kept "_s + file.fileName())
                                           : QDir(folder).filePath(u"taken out "_s + file.fileName());
        step(u"the person renames \u00AB"_s + file.fileName() + u"\u00BB to \u00AB"_s + renamed.section(u'/', -2)
            + u"\u00BB"_s);
        QFile::rename(*filed, renamed);
    }
    for (int times = 1 + pick(2); times > 0; --times) {
        closeAll();
        QApplication::setActiveWindow(window());
        const Handed next = chance(30) ? first : receiptFrom(first.sender, folder, ++m_filesMade);
        if (!bringFiles(anyWay(), -1, { next }))
            return;
    }
}

} // namespace WaysIn

} // namespace
