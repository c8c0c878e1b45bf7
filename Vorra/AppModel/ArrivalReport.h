#pragma once

#include "Receipts/ReceiptReader.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// What became of each of the files that came in together (a drop, a hand-over from outside, files
// chosen, or several of these while their message waited), and the one message that tells it: every
// file is counted, as read, filed (unread, and why, when its reader said why), found filed already,
// a statement imported, or not taken in and why, which names it. One file is told in words of its
// own, which name it; several, in a sentence for each outcome.
class ArrivalReport {
public:
    using Unread = ReceiptReader::ReadError::Kind;
    // What a file not taken in came for: to be filed as a receipt, or imported as a statement.
    enum class Taking { filing, importing };

    // A receipt filed and read, with the expense it made or filled as the message names it.
    void read(const QString& slip, const QUuid& expense);
    // A receipt filed with nothing read from it, with why its reader gave nothing when it said why.
    void filedUnread(const QString& name, const std::optional<Unread>& reason, const QUuid& expense);
    // A receipt an expense holds already, byte for byte: nothing was filed.
    void alreadyFiled(const QString& slip, const QUuid& holder);
    // A receipt an expense just deleted holds, byte for byte, while `undo` (the toast's id of its
    // Undo) is on offer: nothing was filed, and the message says that the expense just deleted holds it.
    void alreadyFiledInDeleted(const QString& slip, const QUuid& holder, const QUuid& undo);
    // Of the expenses just deleted that hold receipts, those whose Undos are among `onOffer` are
    // deleted still; the rest were brought back, and are told as any other expense holding a receipt.
    void deletedStill(const QList<QUuid>& onOffer);
    // A file gone before its turn came.
    void missing(const QString& name);
    // A receipt read into its expense whose copy the library folder refused.
    void notCopied(const QString& name, const QString& why, const QUuid& expense);
    // A file the receipt intake does not take.
    void skipped(const QString& name);
    // A file a drop left beside the statements it held: such a drop imports its statements alone.
    void left(const QString& name);
    // A bank statement imported, summed up.
    void imported(const QString& summary);
    // A bank statement that was not imported.
    void notImported(const QString& name, const QString& why);
    // Why none of the files could be taken into these books (they cannot be changed): said once,
    // after the names of all the files refused for it.
    void refuseAll(const QString& why, const QStringList& names, Taking taking);
    // Another library was opened while the files came in: the rest were not taken.
    void stop();
    // What became of files that came in later, told in this one message after what came before.
    void join(const ArrivalReport& later);

    bool isEmpty() const { return m_outcomes.isEmpty() && m_refused.isEmpty() && !m_stopped; }
    bool stopped() const { return m_stopped; }
    // Whether the message says that Ctrl+Z brings back the expense just deleted that it tells of:
    // only when Ctrl+Z takes back that very delete.
    enum class CtrlZ { unsaid, bringsItBack };
    QString message(CtrlZ ctrlZ = CtrlZ::unsaid) const;
    // Whether a file was not taken in, which the message's symbol warns of.
    bool warns() const;
    // Whether any receipt came, and any statement was imported.
    bool hasReceipts() const;
    bool hasStatements() const;
    // The expense to show for what came in: the last one a receipt made, filled or was found in.
    std::optional<QUuid> expense() const;
    // The Undos of the expenses just deleted that hold receipts, each once.
    QList<QUuid> undos() const;

private:
    enum class Kind {
        read,
        filedUnread,
        alreadyFiled,
        missing,
        notCopied,
        skipped,
        left,
        imported,
        notImported,
    };
    struct Outcome {
        Kind kind;
        QString name; // the file's name, or the expense as a message names it
        QString detail; // why, or a statement's summary
        std::optional<Unread> unread;
        std::optional<QUuid> expense; // the expense it made, filled or was found in
        std::optional<QUuid> undo; // found in an expense just deleted, which this Undo brings back
    };

    void add(Outcome outcome);
    QString sentenceOf(const Outcome& outcome, CtrlZ ctrlZ) const;
    QStringList sentences(CtrlZ ctrlZ) const;
    QStringList refusals() const;
    qsizetype count(Kind kind) const;
    QList<const Outcome*> all(Kind kind) const;

    // A file refused as none of the files could be taken into these books, and why.
    struct Refusal {
        QString why;
        QString name;
        Taking taking;
    };

    QList<Outcome> m_outcomes;
    QList<Refusal> m_refused;
    bool m_stopped = false;
};
