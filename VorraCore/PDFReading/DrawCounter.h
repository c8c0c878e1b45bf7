#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <array>

// The forms a drawing's instructions draw, counted as the instructions come a piece at a time: each
// «Do» is counted under the name or word just before it («/Fm1 Do», «(Fm1) Do»), one in a string or
// an inline picture too, so that no drawing the PDF library makes is missed (a few made up are only
// counted more). Names past the most that are kept, and a «Do» after anything else, are counted as
// drawn without a name.
class DrawCounter {
public:
    explicit DrawCounter(qsizetype mostNames);

    void feed(QByteArrayView piece);
    // The instructions have ended.
    void finish();

    const QHash<QByteArray, qint64>& byName() const { return m_byName; }
    qint64 unnamed() const { return m_unnamed; }

private:
    // A word or name as written, held in place: the instructions stream by in millions of words,
    // and none of them costs an allocation until a «Do» counts the one before it.
    struct Word {
        static constexpr qsizetype kLongest = 127; // longer than any name the PDF library keeps
        std::array<char, kLongest> chars {};
        qsizetype size = 0;
        bool name = false;
        bool tooLong = false;
        QByteArrayView written() const { return QByteArrayView(chars.data(), size); }
    };

    void endToken();

    qsizetype m_mostNames = 0;
    QHash<QByteArray, qint64> m_byName;
    qint64 m_unnamed = 0;
    Word m_token; // the word or name being read
    bool m_inToken = false;
    Word m_previous; // the word or name before
    bool m_hasPrevious = false;
};
