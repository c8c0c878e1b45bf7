#pragma once

#include <QComboBox>

// The pop-up pickers' shared form: a combo box of text rows, each tagged with the text value it
// stands for, no wider than a cap. Only the user's choices are reported (through QComboBox's
// activated); setting the value from the caller marks its row, or none when no row has its tag.
class PopUpPicker : public QComboBox {
    Q_OBJECT
public:
    PopUpPicker(int maximumWidth, QWidget* parent = nullptr);

    // The tag of the current row, or an empty text when no row is current.
    QString currentTag() const;
    // Marks the row with this tag; none when there is no such row.
    void selectTag(const QString& tag);
    void addTagged(const QString& text, const QString& tag);
    // Asks for this width whatever the rows hold, so what stands beside the picker stays put from
    // one record to the next; in a column too narrow for it, it gives way down to its rows' width.
    void setSteadyWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

protected:
    // The wheel scrolls what the picker stands in and never changes its choice, so that reading down
    // an editor with the wheel changes no record the pointer passes over.
    void wheelEvent(QWheelEvent* event) override;

private:
    int m_steadyWidth = 0;
};
