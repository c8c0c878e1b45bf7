#pragma once

#include <QAbstractButton>

// One colour of the invoice accent palette: a filled circle 18 pixels across in the colour, and
// around it, on the chosen swatch, a ring 24 across in the main ink. Its accessible name is
// "Accent " and the colour's text.
class AccentSwatch : public QAbstractButton {
    Q_OBJECT
public:
    explicit AccentSwatch(const QString& hex, QWidget* parent = nullptr);

    QString hex() const { return m_hex; }
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);

    QSize sizeHint() const override { return { 24, 24 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hex;
    bool m_chosen = false;
};
