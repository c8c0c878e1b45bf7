/*
 * Gives each simdjson error code a short phrase in lower case without a full stop, codes of one
 * kind sharing a phrase.
 */
#include "JSONProblem.h"

using namespace Qt::Literals::StringLiterals;

QString jsonProblemText(simdjson::error_code error)
{
    switch (error) {
    case simdjson::EMPTY:
        return u"the file is empty"_s;
    case simdjson::UNCLOSED_STRING:
        return u"a text is not closed"_s;
    case simdjson::STRING_ERROR:
    case simdjson::UNESCAPED_CHARS:
        return u"a text holds a bad escape or an unescaped control character"_s;
    case simdjson::UTF8_ERROR:
        return u"it is not UTF-8 text"_s;
    case simdjson::NUMBER_ERROR:
    case simdjson::NUMBER_OUT_OF_RANGE:
        return u"a number is malformed or too large"_s;
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR:
        return u"a word other than true, false or null"_s;
    case simdjson::DEPTH_ERROR:
        return u"lists and objects are nested too deeply"_s;
    // CAPACITY means the text exceeds what the parser may hold, MEMALLOC that memory for it ran
    // out.
    case simdjson::CAPACITY:
    case simdjson::MEMALLOC:
        return u"the file is too large to read"_s;
    // Every other code ends here, SUCCESS included, so pass only the error of a failed parse.
    default:
        return u"a bracket, brace, comma, colon or quote is missing or out of place"_s;
    }
}
