#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <array>

// What a drawing's instructions draw by name, counted as the instructions come a piece at a time and
// read as the PDF library reads them: words, names, strings (their brackets nesting, a backslash
// escaping the next byte), hexadecimal strings, lists and dictionaries are what an operator is given,
// a comment runs to its line's end and is nothing, and each operator ends what it was given. A «Do»
// draws the form named by the last it was given («/Fm1 Do», «(Fm1) Do», «5 Do»), and an «scn» or
// «SCN» fills or strokes with the pattern so named («/P1 scn»); one given a list or a dictionary
// last is counted as drawn without a name. The data of a picture written inline («BI … ID», to its
// «EI») is no instructions; a «Do» in it is counted under the word before it all the same. Names
// past the most that are kept are counted as drawn without a name.
class DrawCounter {
public:
    // What an operator draws by name: a form, or the cell of a pattern.
    enum class Kind : quint8 { form, pattern };

    explicit DrawCounter(qsizetype mostNames);

    void feed(QByteArrayView piece);
    // The instructions have ended.
    void finish();

    const QHash<QByteArray, qint64>& byName(Kind kind) const { return m_byName[size_t(kind)]; }
    qint64 unnamed(Kind kind) const { return m_unnamed[size_t(kind)]; }

private:
    // A word, name or string as written, held in place: the instructions stream by in millions of
    // words, and none of them costs an allocation until an operator counts the one before it.
    struct Word {
        static constexpr qsizetype kLongest = 127; // longer than any name the PDF library keeps
        std::array<char, kLongest> chars {};
        qsizetype size = 0;
        bool name = false;
        bool tooLong = false;
        void add(char c);
        QByteArrayView written() const { return QByteArrayView(chars.data(), size); }
    };
    enum class State : quint8 { between, word, comment, string, hexString, picture };
    // What the operator to come was given last.
    enum class Given : quint8 { nothing, word, other };

    void endWord();
    void operand(Given given);
    void count(Kind kind);
    // In a picture's data, a word as the word before a «Do» or its «EI».
    void pictureWord();

    qsizetype m_mostNames = 0;
    std::array<QHash<QByteArray, qint64>, 2> m_byName;
    std::array<qint64, 2> m_unnamed {};
    State m_state = State::between;
    Word m_token; // the word, name or string being read
    Given m_given = Given::nothing;
    Word m_last; // what the operator to come was given last, when a word, name or string
    int m_stringDepth = 0;
    bool m_escaped = false;
    int m_hexDigit = -1; // the first of a pair in a hexadecimal string
    char m_before = 0; // the byte before, for "<<" and ">>"
    Word m_pictureWord; // in a picture's data: the word before
};
