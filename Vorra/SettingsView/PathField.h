#pragma once

#include <QLineEdit>

// A folder's path shown on one line, the home folder written "~". Without the focus a path too long
// for the box is shortened in the middle, keeping its beginning and its end; with the focus the
// whole path shows, to be selected and copied. It cannot be edited.
class PathField : public QLineEdit {
    Q_OBJECT
public:
    explicit PathField(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path);

    // The path as shown, the home folder replaced by "~".
    static QString abbreviated(const QString& path);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPath();

    QString m_path;
};
