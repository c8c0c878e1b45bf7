#pragma once

#include "Pieces/Card.h"

#include "Models/Client.h"

#include <functional>

#include <QHash>
#include <QList>
#include <QUuid>

class AppModel;
class ClientFiguresCache;
class KField;
class QCheckBox;
class ThemedLabel;
class VorraButton;

// The client editor's projects card: the client's projects in the books' order, each with its
// name, what its expenses cost in the home currency and a "Done" box, and a button that adds one
// and hands its name the keyboard.
// Each row is tied to its project's id: a write finds the project again and is dropped when the
// project has left the books.
class ClientProjectsCard : public Card {
    Q_OBJECT
public:
    ClientProjectsCard(AppModel& model, const QUuid& client, ClientFiguresCache& figures, QWidget* parent = nullptr);

    void refresh();
    // Makes a project of the client's: the editor puts it after the client's fields.
    QWidget* addButton() const;

    struct ProjectRow {
        QWidget* row = nullptr;
        KField* name = nullptr;
        ThemedLabel* spent = nullptr;
        QCheckBox* done = nullptr;
    };

    // The rows shown, in order, by project id.
    const QList<QUuid>& shown() const { return m_order; }
    ProjectRow rowOf(const QUuid& project) const { return m_rows.value(project); }

private:
    ProjectRow makeRow(const QUuid& project);
    void addProject();
    void writeProject(const QUuid& project, const std::function<void(Project&)>& change);

    AppModel& m_model;
    QUuid m_client;
    ClientFiguresCache& m_figures;
    VorraButton* m_add;
    ThemedLabel* m_help;
    QWidget* m_list;
    QList<QUuid> m_order;
    QHash<QUuid, ProjectRow> m_rows;
};
