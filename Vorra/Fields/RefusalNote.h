#pragma once

#include <QLabel>
#include <QPointer>

class RefusalBand;

// The words of a refusal on a slip of the panel colour with a brick edge, under the field they are
// about, in room of their own: the nearest of the field's containers that stands in a column grows
// by a band (RefusalBand), and the slip lies in that band from the field's left edge, beside or under
// the notes of the container's other fields, so that it never covers another note, box or figure. Words said of a field
// no longer on the screen (left by switching screens) lie at the foot of the window instead, over what is there. The
// slip moves with the field wherever a container of it moves. Clicks go through the slip to what lies beneath.
class RefusalNote : public QLabel {
public:
    explicit RefusalNote(QWidget* field);
    ~RefusalNote() override;

    // Shows the words, or (empty) hides the slip and gives its room back. Words of a value kept stay
    // when the field goes from the screen, at the foot of the window; a refusal goes with its field.
    enum class Words { refusal, kept };
    void say(const QString& words, Words kind = Words::refusal);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void place();
    // The container the band is made in: the first of the field's ancestors in a column of a layout.
    QWidget* columnMember() const;
    void giveRoomBack();
    // Follows the moves of the field's containers, or stops.
    void watchContainers(bool watch);

    QPointer<QWidget> m_field;
    QPointer<RefusalBand> m_band; // the band of room the slip lies in, while it does
    bool m_placing = false;
    Words m_kind = Words::refusal;
};
