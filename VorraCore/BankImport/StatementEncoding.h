#pragma once

#include <QByteArray>
#include <QString>

// How the bytes of a statement file are written as text.
namespace BankImport {

enum class TextEncoding {
    utf8,
    windows1252,
    utf16LE,
    utf16BE,
};

// A statement file's text and the encoding it was read in.
struct DecodedStatement {
    QString text;
    TextEncoding encoding = TextEncoding::utf8;
};

// UTF-16 when a byte-order mark says so, or without one when the bytes show it (NULs among its first
// pairs, nearly all on the same side, in whatever script the text is written); else UTF-8 when the
// bytes are valid UTF-8, else Windows-1252. A character UTF-16 cannot give (a lone surrogate, an odd
// last byte) reads as U+FFFD. Throws ImportError::encoding for text in UTF-32, which a byte-order
// mark shows.
DecodedStatement decodeStatement(const QByteArray& bytes);

} // namespace BankImport
