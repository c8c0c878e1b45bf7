#pragma once

// What the Unicode character database says about numbers, for reading amounts typed or scanned in
// any script.
namespace UnicodeNumeric {

// True for every character with a numeric value: decimal digits of every script, superscripts,
// fractions, Roman numerals and the numeral ideographs.
bool hasNumericValue(char32_t codePoint);
// The value 0 to 9 of a decimal digit of any script (ASCII, Devanagari, Arabic-Indic, ...);
// -1 for every other character, superscripts and fractions included.
int decimalDigit(char32_t codePoint);

} // namespace UnicodeNumeric
