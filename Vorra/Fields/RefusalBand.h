#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>

class QWidget;

// The room the refusal notes of the fields in one container take under it: a band added to the
// container's bottom margin, as high as its notes need. Each note lies from its field's left edge,
// beside the others where they fit and under them where it would cross one, so that no note covers
// another or a box. The band gives its room back as its last note goes.
class RefusalBand : public QObject {
    Q_OBJECT
public:
    // The band of the container, made the first time it is asked for.
    static RefusalBand* of(QWidget* container);

    // Takes the note into the band, or lays it out anew, as large as it is now, from `left` (in its
    // window's coordinates).
    void hold(QWidget* note, int left);
    // The note leaves the band; the room goes with the last one.
    void release(QWidget* note);

    // The room between the band and what is above and under it, and between two lines of notes.
    static constexpr int kGap = 3;

private:
    explicit RefusalBand(QWidget* container);
    // Lays the notes out and makes the container's room for them.
    void arrange();

    struct Held {
        QPointer<QWidget> note;
        int left;
    };
    QWidget* m_container;
    QMargins m_margins; // the container's margins without the band, while it holds notes
    QList<Held> m_held;
    bool m_arranging = false;
};
