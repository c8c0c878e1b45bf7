#pragma once

#include "AppModel/AppModel.h"
#include "support/Patience.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A model over a library folder inside a fresh temporary folder, with time driven by hand.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_scheduler = std::make_shared<ManualScheduler>();
        m_model = std::make_unique<AppModel>(libraryPath(), m_scheduler);
    }

    QString libraryPath() const { return m_temp.filePath(QStringLiteral("Library")); }
    QString libraryFile() const { return QDir(libraryPath()).filePath(QStringLiteral("vorra.json")); }
    QString tempPath(const QString& name) const { return m_temp.filePath(name); }

    // Waits on the event loop until the running background write, if any, has finished.
    void waitForSave()
    {
        if (!m_model->saveInFlight())
            return;
        QSignalSpy finished(&m_model->books(), &OpenBooks::saveFinished);
        ASSERT_TRUE(finished.wait(kPatientMs));
    }

    // Moves time on and lets any write that falls due finish.
    void advance(int milliseconds)
    {
        m_scheduler->advance(milliseconds);
        waitForSave();
    }

    // A library file damage left unreadable, in place of the books.
    void damageLibraryFile() const
    {
        ASSERT_TRUE(QDir().mkpath(libraryPath()));
        QFile damaged(libraryFile());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("{ broken");
    }

    // The library on disk, read back through a store of its own.
    std::optional<Library> libraryOnDisk() const { return LibraryStore(libraryPath()).load(); }

    QTemporaryDir m_temp;
    std::shared_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<AppModel> m_model;
};
