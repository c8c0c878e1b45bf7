#pragma once

#include "AppModel/Toast.h"

#include <QWidget>

#include <optional>

class LinkButton;
class SymbolView;
class ThemedLabel;

// The toast's capsule: the symbol in the coin colour, the text, and when the message has an action
// title a link-style button in the coin colour. It draws what it is given; the presenter (the
// model's toast) decides what shows and for how long, and is told of a press by actionPressed().
// The widget keeps room around the capsule for its shadow; capsuleRect() is the capsule itself.
class ToastView : public QWidget {
    Q_OBJECT
public:
    explicit ToastView(QWidget* parent = nullptr);

    void setMessage(const QString& text, const QString& symbol, const std::optional<QString>& action);
    void setMessage(const Toast::Message& message) { setMessage(message.text, message.symbol, message.action); }
    QString text() const;
    QString symbol() const;
    // The action button; hidden when the message has no action title.
    LinkButton* actionButton() const { return m_action; }
    // The widest the text may grow before it wraps (the window's width less the toast's chrome).
    void setAvailableWidth(int width);

    QRect capsuleRect() const;
    static QMargins shadowMargins();

signals:
    void actionPressed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitText();

    SymbolView* m_symbol;
    ThemedLabel* m_text;
    LinkButton* m_action;
    int m_available = 640;
    QString m_message;
};
