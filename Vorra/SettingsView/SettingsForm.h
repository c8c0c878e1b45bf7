#pragma once

#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QUuid>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;
class ThemedLabel;

// The grouped form every settings page is: sections of rows on rounded panels, one below the
// other, each with an optional header above and an optional note below.

// A column of rows with a hairline between each two that show; a hidden row takes its line with it.
class RowStack : public QWidget {
    Q_OBJECT
public:
    explicit RowStack(QWidget* parent = nullptr);

    QVBoxLayout* rows() const { return m_rows; }

    // Shows one row per record id, in the order given: a row whose record is still there stays
    // (with its focus and caret), one is made with `make` for each new id, and the rows of ids gone
    // are deleted. The stack hides itself while it has no rows.
    void sync(const QList<QUuid>& ids, const std::function<QWidget*(const QUuid&)>& make);
    QWidget* row(const QUuid& id) const { return m_keyed.value(id); }
    // The button of each row of `ids` that removes its record, in that order (rows of type Row).
    template <typename Row>
    QList<QWidget*> removeButtons(const QList<QUuid>& ids) const
    {
        QList<QWidget*> buttons;
        for (const QUuid& id : ids) {
            if (auto* keyed = static_cast<Row*>(row(id)))
                buttons.append(keyed->removeButton());
        }
        return buttons;
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_rows;
    QHash<QUuid, QWidget*> m_keyed;
};

// One row of a section: a label at the leading edge and its control. A control that fills takes
// the width beside a label column; a leading one keeps its own width at the start of that column;
// a trailing one (a switch after a long label) keeps its own width at the trailing edge.
class FormRow : public QWidget {
    Q_OBJECT
public:
    enum class Fit { fill, leading, trailing };

    FormRow(const QString& label, QWidget* control, Fit fit, QWidget* parent = nullptr);

    ThemedLabel* label() const { return m_label; }
    // Shows another label, which names the control too (Accessible::labelTargets).
    void setLabel(const QString& text);
    // Puts a line (a message about the value) under the control, 3 pixels apart.
    void addBelow(QWidget* note);

    static constexpr int labelWidth = 170;

private:
    ThemedLabel* m_label;
    QVBoxLayout* m_column;
    QList<QPointer<QWidget>> m_named;
};

// A section of the form: header, the panel of rows, footer note.
class FormSection : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(const QString& header, QWidget* parent = nullptr);

    FormRow* addRow(const QString& label, QWidget* control, FormRow::Fit fit = FormRow::Fit::fill);
    // A row of its own making, across the whole panel.
    QWidget* addWide(QWidget* content);
    // A row of buttons from the leading edge.
    QWidget* addButtons(const QList<QWidget*>& buttons);
    // The note under the panel, in the small type and the secondary ink; none while empty.
    void setFooter(const QString& text);
    RowStack* panel() const { return m_panel; }
    // The buttons that make or remove records, which the page puts after all of its fields in the
    // Tab key's order; the section says when they changed.
    virtual QList<QWidget*> recordButtons() const { return {}; }

    // A horizontal row for a wide row's content, without margins.
    static QHBoxLayout* line(QWidget* owner, int spacing = 8);

signals:
    void recordButtonsChanged();

private:
    RowStack* m_panel;
    ThemedLabel* m_footer;
};

// A page of the settings window: its sections on the paper colour. It asks to be as tall as its
// rows need, and never shorter than the height it is made with; given less (the window keeps to the
// screen), it scrolls.
class SettingsPage : public QScrollArea {
    Q_OBJECT
public:
    SettingsPage(int height, QWidget* parent = nullptr);

    // Every page is as wide as the settings window, also when drawn on its own.
    static constexpr int width = 600;

    void addSection(FormSection* section);
    // The height its sections need at a width, the page's own unless told.
    int contentHeight(int atWidth = width) const;
    // Drops the least height: the page is as tall as its sections, with no scroll bar (the
    // screenshot mode draws each page whole).
    void fitContent();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The sections' buttons that make or remove records after every field of the page: a person
    // working down the fields with Tab and Space never reaches one.
    void placeRecordButtons();

    QVBoxLayout* m_sections;
    QList<FormSection*> m_sectionList;
    int m_height;
    bool m_fitsContent = false;
};
