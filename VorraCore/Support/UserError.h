#pragma once

#include <QString>
#include <exception>

// An error that carries the sentence the user sees, in UTF-8, as what() says. Every error type of
// the books derives from it. Any other exception (memory that ran out, a library's own error)
// never shows its text: «std::bad_alloc» means nothing to the person keeping the books.
class UserError : public std::exception {
public:
    // The sentence to show for any error: an own error's text, else a plain sentence of our own.
    static QString textOf(const std::exception& error);
};
