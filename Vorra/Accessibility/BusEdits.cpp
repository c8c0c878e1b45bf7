#include "BusEdits.h"

#include "BridgeStandIn.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariant>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char kJudges[] = "vorraJudgesEdits";
constexpr char kRefused[] = "vorraRefusedText";

int argument(const QDBusMessage& call, int index)
{
    return call.arguments().value(index).toInt();
}

// The text an edit of the bus's EditableText family leaves in the box, made as the bridge makes it
// (a cut puts what it takes on the clipboard); none for a call that edits nothing.
std::optional<QString> editedText(const QDBusMessage& call, QAccessibleInterface* object)
{
    QAccessibleTextInterface* text = object->textInterface();
    if (!object->editableTextInterface() || !text)
        return std::nullopt;
    QString now = text->text(0, text->characterCount());
    const auto offset = [&call, &now](int index) { return std::clamp(argument(call, index), 0, int(now.size())); };
    const QString member = call.member();
    if (member == u"SetTextContents"_s)
        return call.arguments().value(0).toString();
    if (member == u"InsertText"_s) {
        QString inserted = call.arguments().value(1).toString();
        if (const int length = argument(call, 2); length >= 0 && length < inserted.size())
            inserted.truncate(length);
        return now.insert(offset(0), inserted);
    }
    if (member == u"PasteText"_s)
        return now.insert(offset(0), QGuiApplication::clipboard()->text());
    if (member == u"DeleteText"_s || member == u"CutText"_s) {
        const int end = offset(1);
        const int start = std::min(offset(0), end);
        if (member == u"CutText"_s)
            QGuiApplication::clipboard()->setText(now.mid(start, end - start));
        return now.remove(start, end - start);
    }
    return std::nullopt;
}

// An edit of a box that judges its text: the box takes the text the edit leaves as one text
// brought whole, whether or not it differs from what the box held (an emptied box emptied again is
// judged as any emptied box is), and the call is answered with the box's verdict on it.
bool answerEdit(const QDBusMessage& call, QAccessibleInterface* object, const QDBusConnection& bus)
{
    QObject* box = object->object();
    if (call.interface() != u"org.a11y.atspi.EditableText"_s || !box || !box->property(kJudges).toBool())
        return false;
    const std::optional<QString> text = editedText(call, object);
    if (!text)
        return false;
    if (!BusEdits::handText(box, *text))
        object->editableTextInterface()->replaceText(0, object->textInterface()->characterCount(), *text);
    return bus.send(call.createReply(!BusEdits::isRefused(box)));
}

} // namespace

namespace BusEdits {

bool handText(QObject* box, const QString& text)
{
    if (box->metaObject()->indexOfMethod("takeText(QString)") < 0)
        return false;
    QMetaObject::invokeMethod(box, "takeText", Qt::DirectConnection, Q_ARG(QString, text));
    return true;
}

void judgeEdits(QObject* box)
{
    box->setProperty(kJudges, true);
    static const bool answering = [] {
        BridgeStandIn::answer(answerEdit);
        return true;
    }();
    Q_UNUSED(answering);
    BridgeStandIn::standIn();
}

void setRefused(QObject* box, bool refused)
{
    box->setProperty(kRefused, refused);
}

bool isRefused(const QObject* box)
{
    return box && box->property(kRefused).toBool();
}

} // namespace BusEdits
