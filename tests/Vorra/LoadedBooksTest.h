#pragma once

#include "AppModel/AppModel.h"
#include "support/BooksBuilder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A model whose time moves only when a test says so, over books a test makes (BooksBuilder) and
// loads.
class LoadedBooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_scheduler = std::make_shared<ManualScheduler>();
        m_model = std::make_unique<AppModel>(m_temp.filePath(QStringLiteral("Library")), m_scheduler);
    }

    void load(const Library& library)
    {
        LibraryStore(m_temp.filePath(QStringLiteral("Library"))).save(library);
        m_model->load();
        ASSERT_TRUE(m_model->books().loaded());
    }

    QTemporaryDir m_temp;
    std::shared_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<AppModel> m_model;
};
