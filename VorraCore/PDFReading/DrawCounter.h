#pragma once

#include "PDFReading/InlinePicture.h"
#include "PDFReading/ValueNesting.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <array>
#include <optional>

// What a drawing's instructions draw by name, counted as the instructions come a piece at a time and
// read as the PDF library reads them: words, names, strings (their brackets nesting, a backslash
// escaping the next byte), hexadecimal strings, lists and dictionaries are what an operator is given,
// a comment runs to its line's end and is nothing, and each operator ends what it was given. Lists
// and dictionaries are read as the library reads them, one inside another (ValueNesting): where a
// dictionary's key should stand, a bracket or an angle is a word of its own that ends the
// dictionary (and what holds it) rather than beginning a string. A «Do»
// draws the form named by the last it was given («/Fm1 Do», «(Fm1) Do», «5 Do»), and an «scn» or
// «SCN» fills or strokes with the pattern so named («/P1 scn»); one given a list or a dictionary
// last is counted as drawn without a name. An operator's word inside a list or a dictionary, which
// the library passes over, is counted all the same. Names past the most that are kept are counted
// as drawn without a name.
//
// A picture written inline («BI», its dictionary, «ID») is read as the library reads it: its data
// ends where its dictionary says (InlinePicture), and nothing in the data is drawn; then the
// instructions up to the first «EI» that is a word of its own are read, and drawing goes on after
// it. A dictionary that holds an operator's word where a key should stand is no picture's: the
// library reads it again as instructions, as it is counted here. Where the dictionary cannot say
// where the data ends, the rest of the drawing is read as words alone, each «Do», «scn» or «SCN» in
// it drawing the name written just before it on its line, or else a form or pattern whose name
// cannot be made out: the library may take any of it for instructions.
//
// The drawings a page lists are read by the library as one, a space between each: what one leaves
// unended goes on into the next. So the counter tells whether its instructions end clean (between
// words, outside every list, dictionary and picture), what the operator to come was given at their
// end, and what they begin with: an operator, which draws what the drawing before gave it, or else
// any part that is given, or nothing at all. A drawing that follows one that does not end clean is
// read as words alone from its start, as the rest of a picture's is.
class DrawCounter {
public:
    // What an operator draws by name: a form, or the cell of a pattern.
    enum class Kind : quint8 { form, pattern };
    // How the instructions are read: from their start as instructions, or as words alone.
    enum class Reading : quint8 { instructions, wordsAlone };
    // What the instructions begin with.
    enum class Beginning : quint8 { nothing, given, form, pattern, otherOperator };

    explicit DrawCounter(qsizetype mostNames, Reading reading = Reading::instructions);
    DrawCounter(const DrawCounter&) = delete;
    DrawCounter& operator=(const DrawCounter&) = delete;

    void feed(QByteArrayView piece);
    // The instructions have ended.
    void finish();

    const QHash<QByteArray, qint64>& byName(Kind kind) const { return m_byName[size_t(kind)]; }
    qint64 unnamed(Kind kind) const { return m_unnamed[size_t(kind)]; }

    // Once finished: whether they end clean, and what the operator to come was given at their end:
    // nothing, a name (its escapes undone) or word, or what cannot be named (absent name).
    bool endsClean() const;
    bool givesAtEnd() const { return m_given != Given::nothing; }
    std::optional<QByteArray> nameGivenAtEnd() const;
    Beginning beginning() const { return m_beginning; }

private:
    // A word, name or string as written, held in place: the instructions stream by in millions of
    // words, and none of them costs an allocation until an operator counts the one before it.
    struct Word {
        static constexpr qsizetype kLongest = 127; // longer than any name the PDF library keeps
        std::array<char, kLongest> chars; // as far as `size`
        qsizetype size = 0;
        bool name = false;
        bool tooLong = false;
        void add(char c);
        void clear();
        QByteArrayView written() const { return QByteArrayView(chars.data(), size); }
        // What it says: a name with its escapes undone, a word or a string as written.
        QByteArray said() const;
    };
    // What the bytes are read as: between words, inside one of the parts of the instructions, or
    // inside a picture's data (its bytes counted, up to its «>», up to its first byte that is no
    // base-85 digit, or read as words alone).
    enum class State : quint8 {
        between,
        word,
        comment,
        string,
        hexString,
        afterLess,
        afterGreater,
        pictureStart,
        pictureBytes,
        pictureHex,
        pictureBase85,
        pictureWords,
    };
    // What the reading hands on: a word or a name (in m_token), a string whole (its bytes in
    // m_token), the marks that open and close dictionaries and lists, and any other delimiter taken
    // as a word of its own.
    enum class Token : quint8 { word, name, string, dictionaryOpen, dictionaryClose, listOpen, listClose, delimiter };
    // What the operator to come was given last.
    enum class Given : quint8 { nothing, word, other };
    // Where a picture written inline stands: its dictionary being read, its key waiting for a value,
    // or its data ended and the instructions read on to its «EI».
    enum class Picture : quint8 { none, key, value, toEnd };

    void step(char c);
    void betweenWords(char c);
    void endWord();
    void token(Token token);
    // A value read whole directly inside a list given to a picture's dictionary: the token read,
    // or a list or dictionary it ended.
    void listElement(InlinePicture::Value::Kind kind, bool itself);
    // A part of the instructions outside every list and dictionary has been read whole.
    void instructionPart(Token token, InlinePicture::Value::Kind kind);
    void operand(Given given);
    void count(Kind kind);
    // In a picture's dictionary, a part read whole where a key or a value stands.
    void pictureKey(Token token, InlinePicture::Value::Kind kind);
    void beginData();
    void pictureWord();

    qsizetype m_mostNames = 0;
    std::array<QHash<QByteArray, qint64>, 2> m_byName;
    std::array<qint64, 2> m_unnamed {};
    State m_state = State::between;
    std::array<Word, 2> m_words;
    Word* m_token = &m_words[0]; // the word, name or string being read
    Given m_given = Given::nothing;
    Word* m_last = &m_words[1]; // what the operator to come was given last, when a word, name or string
    bool m_keepToken = false; // whether the word read is what the operator to come is given
    int m_stringDepth = 0;
    bool m_escaped = false;
    int m_hexDigit = -1; // the first of a pair in a hexadecimal string
    ValueNesting m_nesting;

    Picture m_picture = Picture::none;
    InlinePicture m_inline;
    QByteArray m_key; // of the picture's dictionary, whose value comes next
    InlinePicture::Value m_value; // a list being read as the value of m_key
    qint64 m_dataLeft = 0; // of a picture's data counted in bytes
    bool m_base85 = false; // whether a base-85 digit of a picture's data has been met
    bool m_nameOnLine = false; // in words alone: whether m_last is a name with nothing but spaces after it
    Beginning m_beginning = Beginning::nothing;
};
