#pragma once

#include <QUuid>
#include <QWidget>

class AppModel;
class QVBoxLayout;
struct Library;

// The "Latest slips" column: the four newest expenses as torn receipt slips (newest date first,
// then the record made last), each opening its expense in the expenses screen; "All" opens that
// screen as it was. Without any expense one slip invites the user to drop a receipt.
class LatestSlips : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QUuid id;
        QString vendor; // "Untitled" when empty
        QString date; // "7 Mar"
        QString amount; // in the expense's own currency, tax included
        QString symbol; // the category's, else "tray"
        QString colorHex; // the category's, else "7D7466"

        bool operator==(const Entry&) const = default;
    };
    static constexpr qsizetype maxSlips = 4;

    LatestSlips(AppModel& model, QWidget* parent = nullptr);

    static QList<Entry> entriesOf(const Library& library);
    void setEntries(const QList<Entry>& entries);
    const QList<Entry>& entries() const { return m_entries; }

private:
    void rebuild();

    AppModel& m_model;
    QVBoxLayout* m_list;
    QList<Entry> m_entries;
    bool m_built = false;
};
