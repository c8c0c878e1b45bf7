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

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char kJudges[] = "vorraJudgesEdits";
constexpr char kRefused[] = "vorraRefusedText";

int argument(const QDBusMessage& call, int index)
{
    return call.arguments().value(index).toInt();
}

// Makes an edit of the bus's EditableText family as the bridge does; false for a call that edits
// nothing.
bool edit(const QDBusMessage& call, QAccessibleInterface* object)
{
    QAccessibleEditableTextInterface* text = object->editableTextInterface();
    if (!text)
        return false;
    const QString member = call.member();
    if (member == u"SetTextContents"_s) {
        const int length = object->textInterface() ? object->textInterface()->characterCount() : 0;
        text->replaceText(0, length, call.arguments().value(0).toString());
    } else if (member == u"InsertText"_s) {
        QString inserted = call.arguments().value(1).toString();
        if (const int length = argument(call, 2); length >= 0 && length < inserted.size())
            inserted.truncate(length);
        text->insertText(argument(call, 0), inserted);
    } else if (member == u"DeleteText"_s) {
        text->deleteText(argument(call, 0), argument(call, 1));
    } else if (member == u"CutText"_s) {
        const int start = argument(call, 0);
        const int end = argument(call, 1);
        if (object->textInterface())
            QGuiApplication::clipboard()->setText(object->textInterface()->text(start, end));
        text->deleteText(start, end);
    } else if (member == u"PasteText"_s) {
        text->insertText(argument(call, 0), QGuiApplication::clipboard()->text());
    } else {
        return false;
    }
    return true;
}

// An edit of a box that judges its text: made here, and answered with whether the box took it.
bool answerEdit(const QDBusMessage& call, QAccessibleInterface* object, const QDBusConnection& bus)
{
    if (call.interface() != u"org.a11y.atspi.EditableText"_s || !object->object()
        || !object->object()->property(kJudges).toBool())
        return false;
    if (!edit(call, object))
        return false;
    return bus.send(call.createReply(!BusEdits::isRefused(object->object())));
}

} // namespace

namespace BusEdits {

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
