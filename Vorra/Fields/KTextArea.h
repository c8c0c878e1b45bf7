#pragma once

#include <QWidget>

class QPlainTextEdit;

// The multi-line text box of fixed height (longer text scrolls inside it), with a placeholder while
// empty. Every edit goes to the caller through textEdited; setText changes the box only when the
// text differs.
class KTextArea : public QWidget {
    Q_OBJECT
public:
    KTextArea(const QString& placeholder, int height, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QPlainTextEdit* editor() const { return m_editor; }

signals:
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPlainTextEdit* m_editor;
    bool m_settingText = false;
};
