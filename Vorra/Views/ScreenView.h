#pragma once

#include "DeferredRefresh.h"
#include "Pieces/Surfaces.h"

// A main screen on the paper colour. It works out what it shows again once per turn of the event
// loop after anything it observes asked for it (an action writes the model several times), and only
// while it is visible: a screen hidden meanwhile catches up when it is shown again.
//
//     watch(&OpenBooks::of(model), &OpenBooks::libChanged);   // in the screen's constructor
class ScreenView : public Surface {
    Q_OBJECT
public:
    explicit ScreenView(QWidget* parent = nullptr);

    // Works out what changed and shows it now.
    virtual void refresh() = 0;
    // Works out what it shows now, in place of any refresh asked for and not yet run.
    void refreshNow()
    {
        m_refresh->request();
        m_refresh->flush();
    }
    DeferredRefresh* deferredRefresh() const { return m_refresh; }
    // Where the keyboard goes when the screen is entered by its shortcut, wherever it was: its list,
    // where the screen has one; none for the screen's first stop that is not a button. Never a
    // button, where Return or Space would make a record.
    virtual QWidget* entryStop() const { return nullptr; }

protected:
    // Asks for a refresh on the next turn of the event loop.
    void requestRefresh();
    // Asks for a refresh whenever the sender sends the signal.
    template <typename Sender, typename Signal>
    void watch(Sender* sender, Signal signal)
    {
        m_refresh->watch(sender, signal);
    }

private:
    DeferredRefresh* m_refresh;
};
