#include "VorraApp/LaunchClaim.h"
#include "VorraApp/SingleInstance.h"

#include "AppModel/AppModel.h"
#include "LibraryStore/LibraryLock.h"
#include "Vorra/AppModel/ExpenseTestSupport.h"
#include "support/Patience.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

#include <thread>

using namespace Qt::Literals::StringLiterals;

// A launch on books whose program is on its way out hands it nothing (it takes no more files): it
// waits for the books and takes them once that program has ended, or, when it does not end in time,
// comes up without them, as over books held elsewhere.
TEST(LaunchClaim, ALaunchWaitsForAProgramOnItsWayOut)
{
    const struct {
        const char* name;
        bool endsInTime;
        LaunchClaim::Outcome outcome;
    } cases[] = {
        { "it ends", true, LaunchClaim::Outcome::taken },
        { "it does not end in time", false, LaunchClaim::Outcome::notHandedOver },
    };
    for (const auto& leaving : cases) {
        SCOPED_TRACE(leaving.name);
        QTemporaryDir folder;
        const QString books = folder.filePath(u"Library"_s);
        LibraryStore(books).save(Library());
        LibraryLock held = LibraryLock::take(books);
        ASSERT_TRUE(held.isHeld());
        held.setLeaving(true);
        ASSERT_TRUE(LibraryLock::holderOf(books));
        EXPECT_TRUE(LibraryLock::holderOf(books)->leaving);

        // The program ends well after the patience a listening program is given.
        std::thread ending([&held, leaving] {
            if (leaving.endsInTime) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                held = LibraryLock();
            }
        });
        AppModel launch(books, std::make_shared<ManualScheduler>());
        const LaunchClaim::Outcome outcome
            = LaunchClaim::claim(launch, { u"/a/receipt.pdf"_s }, 20, leaving.endsInTime ? kPatientMs : 100);
        ending.join();
        EXPECT_EQ(outcome, leaving.outcome);
        EXPECT_EQ(launch.heldFolder().has_value(), leaving.endsInTime);
    }
}

// A launch on a library folder renamed outside Vorra, with no link left, while a program holds its
// books hands its files to that program, which listens under the path it opened them from and
// files them where the folder lies now: no new books are begun at the path.
TEST(LaunchClaim, ALaunchOnAFolderRenamedHandsItsFilesToTheProgramThatHoldsIt)
{
    QTemporaryDir folder;
    const QString books = folder.filePath(u"Library"_s);
    LibraryStore(books).save(Library());
    AppModel running(books, std::make_shared<ManualScheduler>());
    SingleInstance instance;
    instance.followBooksOf(running);
    running.load();
    ASSERT_TRUE(instance.isListening());
    QSignalSpy received(&instance, &SingleInstance::filesReceived);
    ASSERT_TRUE(QDir().rename(books, folder.filePath(u"Moved"_s)));

    QFuture<LaunchClaim::Outcome> launched = QtConcurrent::run([books] {
        AppModel launch(books, std::make_shared<ManualScheduler>());
        return LaunchClaim::claim(launch, { u"/a/receipt.pdf"_s }, 20, 100);
    });
    ASSERT_TRUE(received.wait(kPatientMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return launched.isFinished(); }, kPatientMs));
    EXPECT_EQ(launched.result(), LaunchClaim::Outcome::handedOver);
    EXPECT_EQ(received.first().first().toStringList(), QStringList { u"/a/receipt.pdf"_s });
    EXPECT_FALSE(QFileInfo::exists(books));
}
