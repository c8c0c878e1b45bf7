#pragma once

#include <QWidget>

#include <optional>

class LinkButton;
class SymbolView;
class ThemedLabel;

// The toast's capsule: the symbol in the coin colour, the text, and when the message has an action
// title a link-style button in the coin colour (and a second one when it has a second action). It
// draws what it is given; the presenter (the model's toast) decides what shows and for how long,
// and is told of a press by actionPressed() or secondActionPressed().
// The widget keeps room around the capsule for its shadow; capsuleRect() is the capsule itself.
class ToastView : public QWidget {
    Q_OBJECT
public:
    explicit ToastView(QWidget* parent = nullptr);

    // A screen reader hears `said` in place of the text when it is given: words that name what the
    // text only counts ("Draft deleted").
    void setMessage(const QString& text, const QString& symbol, const std::optional<QString>& action,
        const std::optional<QString>& secondAction = std::nullopt, const QString& said = {});
    QString text() const;
    QString symbol() const;
    // The action button; hidden when the message has no action title.
    LinkButton* actionButton() const { return m_action; }
    LinkButton* secondActionButton() const { return m_secondAction; }
    // The widest the text may grow before it wraps (the window's width less the toast's chrome).
    void setAvailableWidth(int width);

    QRect capsuleRect() const;
    static QMargins shadowMargins();

signals:
    void actionPressed();
    void secondActionPressed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitText();

    SymbolView* m_symbol;
    ThemedLabel* m_text;
    LinkButton* m_action;
    LinkButton* m_secondAction;
    int m_available = 640;
    QString m_message;
};
