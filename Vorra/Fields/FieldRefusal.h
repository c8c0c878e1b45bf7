#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;
class QWidget;
class RefusalNote;

// What a field says of text it refuses, on the screen and to a screen reader, so that a refusal is
// never only a colour. While the refusal shows, its reason stands in a note under the field, in room
// of its own (RefusalNote), and is the box's description, and the box is an invalid entry; a screen
// reader hears the reason once the keys pause, or at once, and once, when Return or a press was
// refused for it. When the person leaves the field holding such text, however they leave it (Tab, a
// click elsewhere, another screen), and the value it had comes back, the note says which value was
// kept, for a few seconds, and so does the screen reader.
//
// A text the field refuses belongs to the record it was typed for: the field gone from the screen
// with its screen or its record (not with its window minimised) while it holds such a text that
// nobody edits (one a screen reader set) lets it go, as the person leaving the field would, so that
// the record shown again, or the next one, shows what the books hold, and the note says which value
// was kept.
class FieldRefusal : public QObject {
    Q_OBJECT
public:
    // `field` is what the note stands under; `box` is what the keyboard and the screen reader land on.
    FieldRefusal(QWidget* field, QWidget* box);
    ~FieldRefusal() override;

    // Shows the refusal's reason, or (empty) that nothing is refused.
    void show(const QString& reason);
    bool shows() const { return !m_reason.isEmpty(); }
    // The box's description while nothing is refused (an amount in full).
    void setDescription(const QString& description);
    // Says the reason at once: Return, or a press, was refused for it; the box takes the keyboard.
    void insist();
    // The text was refused as the person left the field, or a text dropped or pasted whole was
    // refused: the value it had, as said, came back or stays. While the box still shows a text it
    // refuses, that refusal stands and only the reason is said. With no reason, the person put the
    // value back (Escape), and only which value was kept is said.
    void kept(const QString& reason, const QString& value);
    // How the field lets go of a text it refuses that nobody edits, gone from the screen: `letGo`
    // leaves it, putting back what the books hold and saying it (kept); `edited` says whether the
    // person edits the field, whose leaving lets it go already.
    void setLetsGo(std::function<bool()> edited, std::function<void()> letGo);

    // How long the note of a kept value stays.
    static constexpr int kKeptNoteMs = 5000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void describe();
    // The note under the field, made the first time it is wanted.
    RefusalNote* note();

    QPointer<QWidget> m_field;
    QPointer<QWidget> m_box;
    QPointer<RefusalNote> m_note;
    QTimer* m_keptTimer;
    QString m_reason;
    QString m_description;
    std::function<bool()> m_edited;
    std::function<void()> m_letGo;
    bool m_insisted = false; // the reason was said at once for a press, and the event loop has not turned since
};
