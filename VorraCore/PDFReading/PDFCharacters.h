#pragma once

// The three classes of character a PDF file's syntax knows: white space, the delimiters that end a
// word and start a value of their own, and the regular characters that make up words and numbers.
namespace PDFCharacters {

inline bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

inline bool isDelimiter(char c)
{
    switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%':
        return true;
    default:
        return false;
    }
}

inline bool isRegular(char c)
{
    return !isWhite(c) && !isDelimiter(c);
}

} // namespace PDFCharacters
