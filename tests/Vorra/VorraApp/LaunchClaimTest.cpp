#include "VorraApp/LaunchClaim.h"

#include "AppModel/AppModel.h"
#include "LibraryStore/LibraryLock.h"
#include "Vorra/AppModel/ExpenseTestSupport.h"
#include "support/Patience.h"

#include <QTemporaryDir>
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
