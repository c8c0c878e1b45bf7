#include "ScreenStack.h"

#include "AppModel/AppModel.h"
#include "Theme/EmptyState.h"

#include <QStackedLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
QHash<int, ScreenStack::Factory>& factories()
{
    static QHash<int, ScreenStack::Factory> table;
    return table;
}
} // namespace

void ScreenStack::registerFactory(Screen screen, Factory factory)
{
    if (factory)
        factories().insert(int(screen), std::move(factory));
    else
        factories().remove(int(screen));
}

bool ScreenStack::hasFactory(Screen screen)
{
    return factories().contains(int(screen));
}

ScreenStack::Factory ScreenStack::factory(Screen screen)
{
    return factories().value(int(screen));
}

ScreenStack::ScreenStack(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_stack(new QStackedLayout(this))
{
    setObjectName(u"screens"_s);
    registerStandardScreens();
    m_stack->setContentsMargins(0, 0, 0, 0);
    connect(&model, &AppModel::screenChanged, this, &ScreenStack::showScreen);
    showScreen();
}

QWidget* ScreenStack::current() const
{
    return m_stack->currentWidget();
}

QWidget* ScreenStack::placeholder(Screen screen)
{
    return new EmptyState(u"questionmark.square.dashed"_s, Screens::title(screen),
        u"This screen is not part of this build yet."_s, std::nullopt, nullptr);
}

void ScreenStack::showScreen()
{
    const Screen screen = m_model.screen();
    QWidget* widget = m_screens.value(int(screen));
    if (!widget) {
        const Factory factory = factories().value(int(screen));
        widget = factory ? factory(m_model) : placeholder(screen);
        widget->setObjectName(
            widget->objectName().isEmpty() ? u"screen."_s + Screens::rawValue(screen) : widget->objectName());
        m_screens.insert(int(screen), widget);
        m_stack->addWidget(widget);
    }
    m_stack->setCurrentWidget(widget);
}
