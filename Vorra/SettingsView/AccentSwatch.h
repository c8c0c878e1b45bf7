#pragma once

#include <QAbstractButton>

// One colour of the invoice accent palette: a filled circle 18 pixels across in the colour, and
// around it, on the chosen swatch, a ring 24 across in the main ink. Assistive technology reads it
// as a radio button named "Accent " and the colour's name ("Accent navy"), checked when chosen; a
// click reports itself and leaves the choosing to the caller.
class AccentSwatch : public QAbstractButton {
    Q_OBJECT
public:
    AccentSwatch(const QString& hex, const QString& colourName, QWidget* parent = nullptr);

    QString hex() const { return m_hex; }
    bool isChosen() const { return isChecked(); }
    void setChosen(bool chosen);

    QSize sizeHint() const override { return { 24, 24 }; }

protected:
    void nextCheckState() override { }
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hex;
};
