/*
 * Wraps a question in a callable that builds it afresh at each call and answers false without a
 * model or confirm hook.
 */
#include "Question.h"

#include "AppModel.h"

#include <QPointer>

std::function<bool()> confirming(AppModel& model, std::function<Question()> question)
{
    return [model = QPointer<AppModel>(&model), question = std::move(question)] {
        Question asked = question();
        asked.risk = Question::Risk::loses;
        return model && model->confirm && model->confirm(asked);
    };
}
