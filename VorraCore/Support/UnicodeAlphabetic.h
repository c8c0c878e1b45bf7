#pragma once

// The Unicode Alphabetic property, which names in every script keep when they become file names.
namespace UnicodeAlphabetic {

// True for letters of every category, letter numbers (Roman numerals) and the other alphabetic
// characters: vowel signs and other combining marks that spell sounds, and the circled and
// squared Latin letters.
bool isAlphabetic(char32_t codePoint);

} // namespace UnicodeAlphabetic
