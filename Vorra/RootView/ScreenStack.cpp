#include "ScreenStack.h"

#include "ViewFactory.h"

#include "AppModel/AppModel.h"

#include <QStackedLayout>

using namespace Qt::Literals::StringLiterals;

ScreenStack::ScreenStack(AppModel& model, const ViewFactory& views, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_views(views)
    , m_stack(new QStackedLayout(this))
{
    setObjectName(u"screens"_s);
    m_stack->setContentsMargins(0, 0, 0, 0);
    connect(&model, &AppModel::screenChanged, this, &ScreenStack::showScreen);
    showScreen();
}

QWidget* ScreenStack::current() const
{
    return m_stack->currentWidget();
}

void ScreenStack::showScreen()
{
    const Screen screen = m_model.screen();
    QWidget* widget = m_screens.value(int(screen));
    if (!widget) {
        widget = m_views.screen(screen, m_model);
        widget->setObjectName(
            widget->objectName().isEmpty() ? u"screen."_s + Screens::rawValue(screen) : widget->objectName());
        m_screens.insert(int(screen), widget);
        m_stack->addWidget(widget);
    }
    m_stack->setCurrentWidget(widget);
}
