#include "RemovalKeys.h"

#include "AppModel/AppModel.h"
#include "Presses/Press.h"

#include <QPointer>

namespace {

// Asks through the model's hook, the question, made as the key presses, marked as one that loses
// something.
std::function<bool()> confirming(AppModel& model, std::function<Question()> question)
{
    return [model = QPointer<AppModel>(&model), question = std::move(question)] {
        Question asked = question();
        asked.risk = Question::Risk::loses;
        return model && model->confirm && model->confirm(asked);
    };
}

} // namespace

namespace RemovalKeys {

void askFirst(QAbstractButton* button, AppModel& model, std::function<Question()> question)
{
    Press::askFirst(button, confirming(model, std::move(question)));
}

void askFirst(QAction* item, AppModel& model, std::function<Question()> question)
{
    Press::askFirst(item, confirming(model, std::move(question)));
}

} // namespace RemovalKeys
