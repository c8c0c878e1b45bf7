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
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_symbol;
    bool m_keyboardFocus = false;
};

// The settings window's row of tabs, centred, over a hairline. Choosing one reports its index.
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

private:
    QHBoxLayout* m_row;
    QButtonGroup* m_group;
};
