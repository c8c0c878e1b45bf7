#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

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
    void endToken();

    qsizetype m_mostNames = 0;
    QHash<QByteArray, qint64> m_byName;
    qint64 m_unnamed = 0;
    QByteArray m_token; // the word or name being read
    bool m_inToken = false;
    bool m_isName = false;
    bool m_tooLong = false;
    QByteArray m_previous; // the word or name before, decoded
    bool m_hasPrevious = false;
};
