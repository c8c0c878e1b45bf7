#pragma once

#include <QToolButton>

class ExpenseBinding;
struct Expense;
struct Library;

// The expense's category as its mark, name and chevron, a borderless button whose menu lists every category
// of the books in their stored order. Choosing one files the expense under it and, when the expense
// carries tax, takes the category's say on claiming it (ExpenseActions::setCategory). There is no
// item for no category.
class CategoryMenu : public QToolButton {
    Q_OBJECT
public:
    explicit CategoryMenu(const ExpenseBinding& binding, QWidget* parent = nullptr);

    void display(const Expense& expense, const Library& library);
    QString symbol() const { return m_symbol; }
    QColor color() const { return m_color; }
    QString title() const { return m_title; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildMenu(const Library& library);

    const ExpenseBinding& m_binding;
    QString m_symbol;
    QColor m_color;
    QString m_title;
    QList<QPair<QUuid, QString>> m_listed; // what the menu lists: each category's id and name
};
