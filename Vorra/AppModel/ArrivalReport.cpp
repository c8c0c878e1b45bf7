#include "ArrivalReport.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString plural(qsizetype count, const QString& noun)
{
    return QString::number(count) + u' ' + noun + (count == 1 ? u""_s : u"s"_s);
}

// Why files were filed unread, in a few words, agreeing with their count («Filed Bill.eml — not an
// e-mail Vorra can read», «2 not e-mails Vorra can read»); empty when the files simply held nothing
// to read.
QString unreadReason(ArrivalReport::Unread reason, qsizetype count)
{
    switch (reason) {
    case ArrivalReport::Unread::unreadable:
        return count == 1 ? u"not an image or PDF Vorra can read"_s : u"not images or PDFs Vorra can read"_s;
    case ArrivalReport::Unread::tooComplex:
        return u"too complex to read"_s;
    case ArrivalReport::Unread::notAnEmail:
        return count == 1 ? u"not an e-mail Vorra can read"_s : u"not e-mails Vorra can read"_s;
    case ArrivalReport::Unread::tooLarge:
        return u"too large to read"_s;
    case ArrivalReport::Unread::noReader:
        return u"left unread (no PDF reader)"_s;
    case ArrivalReport::Unread::empty:
        return {};
    }
    return {};
}

// Why a drop left files, after them: it held a statement.
QString leftBeside()
{
    return u": a drop with a statement imports only statements. Drop receipts on their own."_s;
}

// The names quoted, one after another: «“a.pdf”», «“a.pdf” and “b.pdf”», «“a.pdf”, “b.pdf” and “c.pdf”».
QString quotedNames(const QStringList& names)
{
    QString text;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i == names.size() - 1 ? u" and "_s : u", "_s;
        text += u"“"_s + names.at(i) + u"”"_s;
    }
    return text;
}

// Files not taken in, named («“June.csv” wasn’t imported», «“a.pdf” and “b.pdf” weren’t filed»).
QString notTaken(const QStringList& names, ArrivalReport::Taking taking)
{
    const bool one = names.size() == 1;
    return quotedNames(names)
        + (taking == ArrivalReport::Taking::filing ? (one ? u" wasn’t filed"_s : u" weren’t filed"_s)
                                                   : (one ? u" wasn’t imported"_s : u" weren’t imported"_s));
}

// A file not taken in, named, and why («“June.csv” wasn’t imported: …»).
QString notTaken(const QString& name, ArrivalReport::Taking taking, const QString& why)
{
    return notTaken(QStringList { name }, taking) + u": "_s + why;
}

// The sentences one after another, each ended by a full stop but the last, which ends as it ends.
QString joined(const QStringList& sentences)
{
    QString text;
    for (const QString& sentence : sentences) {
        if (!text.isEmpty())
            text += text.endsWith(u'.') ? u" "_s : u". "_s;
        text += sentence;
    }
    return text;
}

} // namespace

void ArrivalReport::read(const QString& slip, const QUuid& expense)
{
    add({ Kind::read, slip, {}, std::nullopt, expense });
}

void ArrivalReport::filedUnread(const QString& name, const std::optional<Unread>& reason, const QUuid& expense)
{
    add({ Kind::filedUnread, name, {}, reason, expense });
}

void ArrivalReport::alreadyFiled(const QString& slip, const QUuid& holder)
{
    add({ Kind::alreadyFiled, slip, {}, std::nullopt, holder });
}

void ArrivalReport::alreadyFiledInDeleted(const QString& slip, const QUuid& holder, const QUuid& undo)
{
    add({ Kind::alreadyFiled, slip, {}, std::nullopt, holder, undo });
}

void ArrivalReport::deletedStill(const QList<QUuid>& onOffer)
{
    for (Outcome& outcome : m_outcomes) {
        if (outcome.undo && !onOffer.contains(*outcome.undo))
            outcome.undo.reset();
    }
}

void ArrivalReport::missing(const QString& name)
{
    add({ Kind::missing, name, {}, std::nullopt });
}

void ArrivalReport::notCopied(const QString& name, const QString& why, const QUuid& expense)
{
    add({ Kind::notCopied, name, why, std::nullopt, expense });
}

void ArrivalReport::skipped(const QString& name)
{
    add({ Kind::skipped, name, {}, std::nullopt });
}

void ArrivalReport::left(const QString& name)
{
    add({ Kind::left, name, {}, std::nullopt });
}

void ArrivalReport::imported(const QString& summary)
{
    add({ Kind::imported, {}, summary, std::nullopt });
}

void ArrivalReport::notImported(const QString& name, const QString& why)
{
    add({ Kind::notImported, name, why, std::nullopt });
}

void ArrivalReport::refuseAll(const QString& why, const QStringList& names, Taking taking)
{
    for (const QString& name : names)
        m_refused.append({ why, name, taking });
}

void ArrivalReport::stop()
{
    m_stopped = true;
}

void ArrivalReport::join(const ArrivalReport& later)
{
    m_outcomes += later.m_outcomes;
    m_refused += later.m_refused;
    m_stopped = m_stopped || later.m_stopped;
}

void ArrivalReport::add(Outcome outcome)
{
    m_outcomes.append(std::move(outcome));
}

std::optional<QUuid> ArrivalReport::expense() const
{
    if (m_stopped)
        return std::nullopt;
    // An expense just deleted is none to show.
    for (auto outcome = m_outcomes.crbegin(); outcome != m_outcomes.crend(); ++outcome) {
        if (outcome->expense && !outcome->undo)
            return outcome->expense;
    }
    return std::nullopt;
}

QList<QUuid> ArrivalReport::undos() const
{
    QList<QUuid> undos;
    for (const Outcome& outcome : m_outcomes) {
        if (outcome.undo && !undos.contains(*outcome.undo))
            undos.append(*outcome.undo);
    }
    return undos;
}

qsizetype ArrivalReport::count(Kind kind) const
{
    return std::count_if(
        m_outcomes.cbegin(), m_outcomes.cend(), [kind](const Outcome& outcome) { return outcome.kind == kind; });
}

QList<const ArrivalReport::Outcome*> ArrivalReport::all(Kind kind) const
{
    QList<const Outcome*> found;
    for (const Outcome& outcome : m_outcomes) {
        if (outcome.kind == kind)
            found.append(&outcome);
    }
    return found;
}

bool ArrivalReport::warns() const
{
    return m_stopped || !m_refused.isEmpty()
        || std::any_of(m_outcomes.cbegin(), m_outcomes.cend(), [](const Outcome& outcome) {
               return outcome.kind == Kind::missing || outcome.kind == Kind::notCopied || outcome.kind == Kind::skipped
                   || outcome.kind == Kind::left || outcome.kind == Kind::notImported;
           });
}

bool ArrivalReport::hasReceipts() const
{
    return count(Kind::read) + count(Kind::filedUnread) + count(Kind::alreadyFiled) > 0;
}

bool ArrivalReport::hasStatements() const
{
    return count(Kind::imported) > 0;
}

QString ArrivalReport::message(CtrlZ ctrlZ) const
{
    if (m_stopped)
        return u"Stopped: another library was opened while reading."_s;
    if (m_outcomes.size() == 1 && m_refused.isEmpty())
        return sentenceOf(m_outcomes.first(), ctrlZ);
    return joined(sentences(ctrlZ));
}

QString ArrivalReport::sentenceOf(const Outcome& outcome, CtrlZ ctrlZ) const
{
    switch (outcome.kind) {
    case Kind::read:
        return u"Read "_s + outcome.name;
    case Kind::filedUnread: {
        const QString reason = outcome.unread ? unreadReason(*outcome.unread, 1) : QString();
        return u"Filed "_s + outcome.name + u" — "_s + (reason.isEmpty() ? QString() : reason + u", "_s)
            + u"fill in the details"_s;
    }
    case Kind::alreadyFiled:
        if (outcome.undo) {
            return u"Already filed in the expense just deleted: "_s + outcome.name
                + (ctrlZ == CtrlZ::bringsItBack ? u". Ctrl+Z brings it back"_s : QString());
        }
        return u"Already filed: "_s + outcome.name;
    case Kind::missing:
        return u"Couldn’t find "_s + outcome.name;
    case Kind::notCopied:
        return u"Couldn’t copy "_s + outcome.name + u": "_s + outcome.detail;
    case Kind::skipped:
        return u"Skipped "_s + outcome.name + u" — not a receipt"_s;
    case Kind::left:
        return u"Left "_s + outcome.name + leftBeside();
    case Kind::imported:
        return outcome.detail;
    case Kind::notImported:
        return notTaken(outcome.name, Taking::importing, outcome.detail);
    }
    return {};
}

// What came in, then what was there already, then what was not taken and why.
QStringList ArrivalReport::sentences(CtrlZ ctrlZ) const
{
    QStringList said;
    for (const Outcome* statement : all(Kind::imported))
        said.append(statement->detail);
    const QList<const Outcome*> unread = all(Kind::filedUnread);
    const qsizetype filed = count(Kind::read) + unread.size();
    if (filed > 0) {
        // The files filed unread by the reason told, those reasons in the order they first came.
        QString summary = u"Filed "_s + plural(filed, u"receipt"_s);
        QList<Unread> reasons;
        for (const Outcome* file : unread) {
            if (file->unread && !unreadReason(*file->unread, 1).isEmpty() && !reasons.contains(*file->unread))
                reasons.append(*file->unread);
        }
        for (const Unread reason : std::as_const(reasons)) {
            const qsizetype times = std::count_if(
                unread.cbegin(), unread.cend(), [reason](const Outcome* file) { return file->unread == reason; });
            summary += u" \u00B7 "_s + QString::number(times) + u' ' + unreadReason(reason, times);
        }
        said.append(summary);
    }
    if (const QList<const Outcome*> already = all(Kind::alreadyFiled); !already.isEmpty()) {
        QString sentence = plural(already.size(), u"receipt"_s) + (already.size() == 1 ? u" was"_s : u" were"_s)
            + u" already filed"_s;
        // Those in expenses just deleted, and whether one expense or more holds them.
        QList<QUuid> deleted;
        qsizetype inDeleted = 0;
        for (const Outcome* file : already) {
            if (!file->undo)
                continue;
            ++inDeleted;
            if (!deleted.contains(*file->expense))
                deleted.append(*file->expense);
        }
        if (inDeleted > 0) {
            // Ctrl+Z takes back one delete at a time: it is said to bring back one expense alone.
            sentence += u", "_s + QString::number(inDeleted)
                + (deleted.size() > 1                  ? u" in expenses just deleted"_s
                        : ctrlZ == CtrlZ::bringsItBack ? u" in the expense just deleted: Ctrl+Z brings it back"_s
                                                       : u" in the expense just deleted"_s);
        }
        said.append(sentence);
    }
    for (const Outcome* statement : all(Kind::notImported))
        said.append(notTaken(statement->name, Taking::importing, statement->detail));
    if (const qsizetype missing = count(Kind::missing))
        said.append(u"Couldn’t find "_s + plural(missing, u"file"_s));
    if (const QList<const Outcome*> uncopied = all(Kind::notCopied); !uncopied.isEmpty()) {
        said.append(u"Couldn’t copy "_s
            + (uncopied.size() == 1 ? uncopied.first()->name : plural(uncopied.size(), u"file"_s)) + u": "_s
            + uncopied.first()->detail);
    }
    if (const qsizetype skipped = count(Kind::skipped)) {
        said.append(u"Skipped "_s + plural(skipped, u"file"_s)
            + (skipped == 1 ? u" that isn’t a receipt"_s : u" that aren’t receipts"_s));
    }
    if (const QList<const Outcome*> left = all(Kind::left); !left.isEmpty())
        said.append(
            u"Left "_s + (left.size() == 1 ? left.first()->name : plural(left.size(), u"file"_s)) + leftBeside());
    said += refusals();
    return said;
}

// Each reason once, after the names of the files refused for it, those to be imported and those to
// be filed in the order they came.
QStringList ArrivalReport::refusals() const
{
    QStringList whys;
    for (const Refusal& refusal : m_refused) {
        if (!whys.contains(refusal.why))
            whys.append(refusal.why);
    }
    QStringList said;
    for (const QString& why : std::as_const(whys)) {
        QList<Taking> takings;
        for (const Refusal& refusal : m_refused) {
            if (refusal.why == why && !takings.contains(refusal.taking))
                takings.append(refusal.taking);
        }
        QStringList parts;
        for (const Taking taking : std::as_const(takings)) {
            QStringList names;
            for (const Refusal& refusal : m_refused) {
                if (refusal.why == why && refusal.taking == taking)
                    names.append(refusal.name);
            }
            parts.append(notTaken(names, taking));
        }
        said.append(parts.join(u" and "_s) + u": "_s + why);
    }
    return said;
}
