#pragma once

#include "Theme/Theme.h"

#include <QWidget>

#include <functional>

class AppModel;
class ClampedText;
class DeferredRefresh;
class SymbolView;
class VorraButton;

// A status band across the top of the screens: a symbol in the banner's tint, a message of at
// most two lines, and one button, on the tint at 10 % with a rule under it.
class Banner : public QWidget {
    Q_OBJECT
public:
    explicit Banner(QWidget* parent = nullptr);

    void set(const QString& symbol, const QString& text, const QString& action, Theme::ColorName tint,
        std::function<void()> perform);

    QString symbol() const;
    QString text() const;
    Theme::ColorName tint() const { return m_tint; }
    // Tells a screen reader the banner's words as the banner comes into view, and again when they
    // change while it shows, as a toast's words are told.
    void sayAsShown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SymbolView* m_symbol;
    ClampedText* m_text;
    VorraButton* m_button;
    Theme::ColorName m_tint = Theme::coin;
    std::function<void()> m_perform;
    QString m_said; // the words last told while it showed
};

// The banners of the model's state, top to bottom: the sample books' banner while they are open,
// then the load error's ("Show Library"), or else the save error's ("Try Again").
class BannerArea : public QWidget {
    Q_OBJECT
public:
    explicit BannerArea(AppModel& model, QWidget* parent = nullptr);

    // The banners showing, top to bottom.
    QList<Banner*> shown() const;

private:
    void refresh();

    AppModel& m_model;
    Banner* m_sample;
    Banner* m_error;
    DeferredRefresh* m_refresh;
};
