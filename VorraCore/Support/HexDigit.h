#pragma once

// The one reading of a hexadecimal digit: its value in either case, or -1 for any other character.
constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The same for a UTF-16 code unit: only the ASCII digits and letters are hexadecimal digits (no
// full-width or other script's digit is).
constexpr int hexDigitValue(char16_t c)
{
    return c < 0x80 ? hexDigitValue(char(c)) : -1;
}
