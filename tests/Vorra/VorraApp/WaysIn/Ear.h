#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

// What a screen reader is asked to say on the desktop's accessibility bus, as it comes: every
// announcement any program there sends, with when it came on the ear's own clock.
class WaysInEar : public QObject {
    Q_OBJECT
public:
    struct Said {
        QString words;
        bool atOnce = false; // assertive, rather than after what is being said
        qint64 at = 0;
        QString from; // the path of the object that said it
    };

    WaysInEar() { m_clock.start(); }

    // Listens on the connection from now on; false when the bus would not have it.
    bool listen(QDBusConnection& bus)
    {
        return bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
            QStringLiteral("Announcement"), this, SLOT(heard(QDBusMessage)));
    }

    qint64 now() const { return m_clock.elapsed(); }
    const QList<Said>& said() const { return m_said; }

public slots:
    void heard(const QDBusMessage& message)
    {
        // The bus's five arguments: the detail, the politeness (2 assertive), a number, the words and
        // the application.
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() < 4)
            return;
        const QVariant data = arguments.at(3);
        const QString words
            = data.canConvert<QDBusVariant>() ? data.value<QDBusVariant>().variant().toString() : data.toString();
        m_said.append({ words, arguments.at(1).toInt() == 2, now(), message.path() });
    }

private:
    QElapsedTimer m_clock;
    QList<Said> m_said;
};
