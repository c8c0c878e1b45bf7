/*
 * Checks the sentence UserError::textOf gives for the program's own errors, for standard
 * exceptions and for file system failures.
 */
#include "Support/UserError.h"
#include "Books/BooksError.h"
#include "LibraryStore/LibraryStore.h"
#include "Support/FileError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

// Whatever is thrown, the user reads a sentence of ours: an own error's text, never the runtime's.
TEST(UserError, OnlyOwnErrorsShowTheirText)
{
    EXPECT_EQ(UserError::textOf(FileError(u"/x: No space left on device"_s)), u"/x: No space left on device"_s);
    EXPECT_EQ(UserError::textOf(LibraryStore::StoreError::notAFile()), u"That file couldn’t be added."_s);
    EXPECT_EQ(UserError::textOf(std::bad_alloc()), u"There wasn’t enough memory to finish that."_s);
    EXPECT_EQ(UserError::textOf(std::length_error("basic_string::_M_create")),
        u"Vorra couldn’t finish that because of an unexpected error."_s);
    // The expected sentence joins the path and the error code's message. The phrase handed to the
    // constructor, "filesystem error: cannot copy", must not show up in it.
    EXPECT_EQ(UserError::textOf(std::filesystem::filesystem_error(
                  "filesystem error: cannot copy", "/books/a.pdf", std::make_error_code(std::errc::permission_denied))),
        u"/books/a.pdf: Permission denied"_s);
}
