#pragma once

#include <QAbstractButton>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

// One tab of the settings window: its symbol above its title; the chosen one sits on a tinted
// rounded field with its symbol in the tin colour.
class SettingsTab : public QAbstractButton {
    Q_OBJECT
public:
    SettingsTab(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    // Whether its focus wears the keyboard's ring.
    bool showsKeyboardFocus() const { return m_keyboardFocus; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_symbol;
    bool m_keyboardFocus = false;
};

// The settings window's row of tabs, centred, over a hairline. Choosing one reports its index. The
// chosen tab is the one stop of the Tab key in the row, however it was chosen, and takes the
// keyboard when another tab of the row had it; the arrow keys take the keyboard to the next tab and
// choose it.
class SettingsTabBar : public QWidget {
    Q_OBJECT
public:
    explicit SettingsTabBar(QWidget* parent = nullptr);

    void addTab(const QString& title, const QString& symbol);
    int count() const;
    SettingsTab* tab(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopAtChoice();
    void focusChoice();

    QHBoxLayout* m_row;
    QButtonGroup* m_group;
};
