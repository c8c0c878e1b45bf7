#pragma once

// What a screen reader learns of a box, what it hears, and how it puts text in one: through the
// desktop's accessibility bus, as an assistive technology in another process asks the program, never
// from the widget itself. The test runs inside a private session bus with the accessibility bus
// (tests/support/ways-in-at-random.sh); the program's bridge serves its objects there, and a
// connection of the test's own asks them and hears what the program asks to be said.

#include "Ear.h"

#include "support/Patience.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace WaysIn {

class ScreenReader {
public:
    // Connects to the accessibility bus once the program's bridge is on it; false, with the reason,
    // when there is no such bus.
    bool connect(QString& why)
    {
        qDBusRegisterMetaType<QList<uint>>();
        // Asking for the bus's address starts it, as a screen reader starting does; the program's
        // bridge, which waits for it, then joins it.
        const QDBusMessage ask
            = QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s);
        const QDBusReply<QString> address = QDBusConnection::sessionBus().call(ask);
        if (!address.isValid()) {
            why = u"no accessibility bus (run the test through ctest, ways-in-at-random, which gives it one): "_s
                + address.error().message();
            return false;
        }
        if (!QTest::qWaitFor([] { return QDBusConnection(u"a11y"_s).isConnected(); }, kPatientMs)) {
            why = u"the program's accessibility bridge did not join the accessibility bus"_s;
            return false;
        }
        m_program = QDBusConnection(u"a11y"_s).baseService();
        m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address.value(), u"waysInEar"_s));
        if (!m_bus->isConnected()) {
            why = u"cannot reach the accessibility bus at "_s + address.value();
            return false;
        }
        if (!m_ear.listen(*m_bus)) {
            why = u"the accessibility bus does not tell its announcements"_s;
            return false;
        }
        return true;
    }

    // What was said, and the ear's clock.
    const WaysInEar& ear() const { return m_ear; }

    // Hears everything the program asked to be said until now: a question it answers comes after it
    // on the bus, and the event loop then hands on what came before the answer.
    void sync()
    {
        (void)askAt(root(), u"org.a11y.atspi.Accessible"_s, u"GetRole"_s, {});
        QCoreApplication::processEvents();
    }

    // Where the program serves the object, and an interface of it, on the bus.
    static QString pathOf(QAccessibleInterface* accessible)
    {
        return accessible ? u"/org/a11y/atspi/accessible/"_s + QString::number(QAccessible::uniqueId(accessible))
                          : QString();
    }
    static QString pathOf(QObject* object)
    {
        return object ? pathOf(QAccessible::queryAccessibleInterface(object)) : QString();
    }

    // The name of the object at the path, as the screen reader says it.
    QString nameAt(const QString& path)
    {
        const std::optional<QDBusMessage> answer = askAt(
            path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, { u"org.a11y.atspi.Accessible"_s, u"Name"_s });
        if (!answer || answer->arguments().isEmpty())
            return {};
        return answer->arguments().constFirst().value<QDBusVariant>().variant().toString();
    }

    // A table's count of rows or columns («NRows», «NColumns»); -1 without an answer.
    int tableCount(const QString& path, const QString& which)
    {
        const std::optional<QDBusMessage> answer
            = askAt(path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, { u"org.a11y.atspi.Table"_s, which });
        if (!answer || answer->arguments().isEmpty())
            return -1;
        return answer->arguments().constFirst().value<QDBusVariant>().variant().toInt();
    }

    // The name of a table's cell at the row and column, as a screen reader reading it as a table
    // says it.
    QString cellNameAt(const QString& path, int row, int column)
    {
        const std::optional<QDBusMessage> answer
            = askAt(path, u"org.a11y.atspi.Table"_s, u"GetAccessibleAt"_s, { row, column });
        if (!answer || answer->arguments().isEmpty() || !answer->arguments().constFirst().canConvert<QDBusArgument>())
            return {};
        const QDBusArgument reference = answer->arguments().constFirst().value<QDBusArgument>();
        QString service;
        QDBusObjectPath cell;
        reference.beginStructure();
        reference >> service >> cell;
        reference.endStructure();
        return service == m_program ? nameAt(cell.path()) : QString();
    }

    // What heads a table's column.
    QString columnDescription(const QString& path, int column)
    {
        const std::optional<QDBusMessage> answer
            = askAt(path, u"org.a11y.atspi.Table"_s, u"GetColumnDescription"_s, { column });
        return answer && !answer->arguments().isEmpty() ? answer->arguments().constFirst().toString() : QString();
    }

    // The paths of the children of the object at the path that the program serves.
    QStringList childrenAt(const QString& path)
    {
        const std::optional<QDBusMessage> answer = askAt(path, u"org.a11y.atspi.Accessible"_s, u"GetChildren"_s, {});
        QStringList paths;
        if (!answer || answer->arguments().isEmpty() || !answer->arguments().constFirst().canConvert<QDBusArgument>())
            return paths;
        const QDBusArgument list = answer->arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath child;
            list.beginStructure();
            list >> service >> child;
            list.endStructure();
            if (service == m_program)
                paths.append(child.path());
        }
        list.endArray();
        return paths;
    }

    // Reads the objects at the paths once more as a screen reader that knew them does after the
    // screen changed (their name and state), and the place at `top` down to `most` objects:
    // whatever the program has done with them meanwhile, it answers.
    void readAgain(const QStringList& paths, const QString& top = {}, int most = 0)
    {
        for (const QString& path : paths) {
            (void)nameAt(path);
            (void)askAt(path, u"org.a11y.atspi.Accessible"_s, u"GetState"_s, {});
        }
        QStringList toRead = top.isEmpty() ? QStringList() : QStringList { top };
        for (int read = 0; !toRead.isEmpty() && read < most; ++read) {
            const QString path = toRead.takeFirst();
            (void)nameAt(path);
            toRead += childrenAt(path);
        }
    }

    // Presses the object's action through the bus, as a screen reader's user does: its first action.
    std::optional<bool> act(QAccessibleInterface* accessible)
    {
        return answered(askAt(pathOf(accessible), u"org.a11y.atspi.Action"_s, u"DoAction"_s, { 0 }));
    }

    // The application itself on the bus, whose children are its windows.
    static QString root() { return u"/org/a11y/atspi/accessible/root"_s; }

    ~ScreenReader()
    {
        if (m_bus)
            QDBusConnection::disconnectFromBus(u"waysInEar"_s);
    }

    // Whether the object says it holds an invalid entry; nothing when the bus gave no answer.
    std::optional<bool> invalid(QObject* object)
    {
        const std::optional<QDBusMessage> answer = ask(object, u"org.a11y.atspi.Accessible"_s, u"GetState"_s, {});
        if (!answer || answer->arguments().isEmpty())
            return std::nullopt;
        QList<uint> words;
        const QVariant first = answer->arguments().constFirst();
        if (first.canConvert<QDBusArgument>())
            first.value<QDBusArgument>() >> words;
        else
            words = first.value<QList<uint>>();
        if (words.size() < 2)
            return std::nullopt;
        return (words.at(kInvalidEntryBit / 32) & (1u << (kInvalidEntryBit % 32))) != 0;
    }

    // The object's description, as the screen reader reads it out after its name.
    QString description(QObject* object)
    {
        const std::optional<QDBusMessage> answer = ask(object, u"org.freedesktop.DBus.Properties"_s, u"Get"_s,
            { u"org.a11y.atspi.Accessible"_s, u"Description"_s });
        if (!answer || answer->arguments().isEmpty())
            return {};
        return answer->arguments().constFirst().value<QDBusVariant>().variant().toString();
    }

    // The text the object holds, as the screen reader reads it.
    QString text(QObject* object)
    {
        const std::optional<QDBusMessage> answer = ask(object, u"org.a11y.atspi.Text"_s, u"GetText"_s, { 0, -1 });
        return answer && !answer->arguments().isEmpty() ? answer->arguments().constFirst().toString() : QString();
    }

    // Sets, inserts or deletes text as a screen reader (or a dictation program) does, without the
    // keyboard: what the program answers, true when it took the text; nothing when it did not answer.
    std::optional<bool> setText(QObject* object, const QString& text)
    {
        return answered(ask(object, u"org.a11y.atspi.EditableText"_s, u"SetTextContents"_s, { text }));
    }
    std::optional<bool> insertText(QObject* object, int at, const QString& text)
    {
        return answered(ask(object, u"org.a11y.atspi.EditableText"_s, u"InsertText"_s, { at, text, int(text.size()) }));
    }
    std::optional<bool> deleteText(QObject* object, int from, int to)
    {
        return answered(ask(object, u"org.a11y.atspi.EditableText"_s, u"DeleteText"_s, { from, to }));
    }
    std::optional<bool> cutText(QObject* object, int from, int to)
    {
        return answered(ask(object, u"org.a11y.atspi.EditableText"_s, u"CutText"_s, { from, to }));
    }

private:
    // The bus's number of the invalid-entry state: a bit of the state set's second word.
    static constexpr int kInvalidEntryBit = 36;

    static std::optional<bool> answered(const std::optional<QDBusMessage>& answer)
    {
        if (!answer || answer->arguments().isEmpty())
            return std::nullopt;
        return answer->arguments().constFirst().toBool();
    }

    // Asks the program about the object on the bus and waits for the answer with the event loop
    // turning, as the program answers in its own main thread.
    std::optional<QDBusMessage> ask(
        QObject* object, const QString& interface, const QString& member, const QList<QVariant>& arguments)
    {
        const QString path = pathOf(object);
        if (path.isEmpty())
            return std::nullopt;
        return askAt(path, interface, member, arguments);
    }

    std::optional<QDBusMessage> askAt(
        const QString& path, const QString& interface, const QString& member, const QList<QVariant>& arguments)
    {
        if (!m_bus || path.isEmpty())
            return std::nullopt;
        QDBusMessage call = QDBusMessage::createMethodCall(m_program, path, interface, member);
        call.setArguments(arguments);
        const QDBusPendingCall pending = m_bus->asyncCall(call, kPatientMs);
        if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, kPatientMs))
            return std::nullopt;
        const QDBusMessage answer = pending.reply();
        if (answer.type() != QDBusMessage::ReplyMessage)
            return std::nullopt;
        return answer;
    }

    std::unique_ptr<QDBusConnection> m_bus;
    QString m_program;
    WaysInEar m_ear;
};

} // namespace WaysIn

} // namespace
