#pragma once

#include <QWidget>

class QAbstractButton;
class QHBoxLayout;

// The application's segmented control: one text segment per item, in order, in a tinted trough;
// the selected one is raised on the panel colour. A click on a segment reports its index through
// selectionChosen (also for the selected one); the caller sets the selection back with
// setSelection. An index outside the items marks no segment. Items are titles here; callers keep
// the list of values the indices stand for. The keyboard meets it as a group of radio buttons: one
// stop of the Tab key, on the selected segment (the first while none is), and the arrows move to
// the segment before or after and choose it, as a click does.
class SegmentPicker : public QWidget {
    Q_OBJECT
public:
    explicit SegmentPicker(QWidget* parent = nullptr);

    void setItems(const QStringList& titles);
    QStringList items() const { return m_titles; }
    int selection() const { return m_selection; }
    void setSelection(int index);
    QAbstractButton* segment(int index) const;

signals:
    void selectionChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The last widget before the picker that the Tab key stops at.
    QWidget* previousStop() const;
    // Moves the keyboard to the segment `by` places from `from` and chooses it.
    void step(int from, int by);

    QHBoxLayout* m_row;
    QStringList m_titles;
    QList<QAbstractButton*> m_segments;
    int m_selection = -1;
};
