#include "Toast.h"

#include <QStringList>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

// An Undo on offer: the message that offers it, shown again when the Undo above it is taken back.
struct Toast::Offer {
    QUuid id = QUuid::createUuid();
    QString text;
    QString symbol;
    QString said;
    std::function<void()> takeBack;
    std::function<void()> ended;
    QUuid shownAs; // the message that offers it now
    bool taken = false;
    bool over = false; // no longer offered
};

namespace {

// A message of the text, its symbol and its buttons' titles, heard as it reads.
Toast::Message messageOf(
    const QString& text, const QString& symbol, const Toast::Button& action, const Toast::Button& secondAction = {})
{
    const auto title = [](const Toast::Button& button) {
        return button.title.isEmpty() ? std::nullopt : std::optional(button.title);
    };
    return { QUuid::createUuid(), text, symbol, title(action), title(action) ? title(secondAction) : std::nullopt,
        text };
}

} // namespace

Toast::Toast(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

Toast::~Toast() = default;

int Toast::shownFor(const Message& message)
{
    const QStringList parts = message.text.simplified().split(u' ', Qt::SkipEmptyParts);
    const auto words = std::count_if(parts.cbegin(), parts.cend(), [](const QString& part) {
        return std::any_of(part.cbegin(), part.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    });
    const int least = message.action ? kHideAfterWithActionMs : kHideAfterMs;
    return std::max(least, kFindMs + int(words) * kWordMs);
}

QString Toast::spoken(const Message& message)
{
    static const QString key = u"Ctrl+Z"_s;
    if (!message.undoes || message.said.contains(key))
        return message.said;
    return message.said + u". Press "_s + key + u" to undo."_s;
}

void Toast::show(const QString& text, const QString& symbol, Button action, Button secondAction)
{
    Message message = messageOf(text, symbol, action, secondAction);
    if (!message.secondAction)
        secondAction.onPress = nullptr;
    present(std::move(message), std::move(action.onPress), std::move(secondAction.onPress), Cause::person);
}

void Toast::showInTurn(const QString& text, const QString& symbol, Button action)
{
    Message message = messageOf(text, symbol, action);
    if (m_current) {
        m_waiting.append({ std::move(message), std::move(action.onPress) });
        return;
    }
    present(std::move(message), std::move(action.onPress), nullptr, Cause::outside);
}

QUuid Toast::offerUndo(const QString& text, const QString& symbol, Undo undo)
{
    // Whatever is on offer still is the chain's: the last one's time running out ended the rest.
    auto offer = std::make_shared<Offer>();
    offer->text = text;
    offer->symbol = symbol;
    offer->said = undo.said.isEmpty() ? text : undo.said;
    offer->takeBack = std::move(undo.takeBack);
    offer->ended = std::move(undo.ended);
    m_offers.append(offer);
    presentOffer(offer);
    emit offersChanged();
    return offer->id;
}

std::shared_ptr<Toast::Offer> Toast::offerOf(const QUuid& undo) const
{
    const auto found = std::find_if(
        m_offers.cbegin(), m_offers.cend(), [&undo](const std::shared_ptr<Offer>& offer) { return offer->id == undo; });
    return found == m_offers.cend() ? nullptr : *found;
}

void Toast::keep(const QUuid& undo)
{
    ++m_kept[undo];
}

void Toast::letGo(const QUuid& undo)
{
    const auto kept = m_kept.find(undo);
    if (kept == m_kept.end())
        return;
    if (--kept.value() <= 0)
        m_kept.erase(kept);
    endOffersIfDue();
}

void Toast::tellOfUndo(
    const QUuid& undo, const QString& text, const QString& symbol, Turn turn, std::function<void()> otherwise)
{
    const std::shared_ptr<Offer> offer = offerOf(undo);
    if (!offer) {
        if (otherwise)
            otherwise();
        return;
    }
    Message message { QUuid::createUuid(), text, symbol, u"Undo"_s, std::nullopt, text, true };
    if (turn == Turn::inTurn && m_current) {
        keep(undo);
        m_waiting.append({ std::move(message), nullptr, undo, std::move(otherwise) });
        return;
    }
    presentAsOffer(std::move(message), offer);
}

void Toast::presentOffer(const std::shared_ptr<Offer>& offer)
{
    presentAsOffer(
        { QUuid::createUuid(), offer->text, offer->symbol, u"Undo"_s, std::nullopt, offer->said, true }, offer);
}

void Toast::presentAsOffer(Message message, const std::shared_ptr<Offer>& offer)
{
    offer->shownAs = message.id;
    const int time = shownFor(message);
    // The callback holds the offer itself, so that a copy of it taken while it showed (the
    // self-test's) still takes it back.
    present(
        std::move(message), [this, offer] { takeBack(offer); }, nullptr, Cause::person);
    // Every Undo on offer lasts as long as this message would show, whatever shows after it.
    m_scheduler.cancel(m_offersEnd);
    m_offersDue = false;
    m_offersEnd = m_scheduler.after(time, [this] {
        m_offersEnd = 0;
        m_offersDue = true;
        endOffersIfDue();
    });
}

void Toast::endOffersIfDue()
{
    if (!m_offersDue)
        return;
    for (const std::shared_ptr<Offer>& offer : std::as_const(m_offers)) {
        if (m_kept.contains(offer->id))
            return;
    }
    endOffers();
}

void Toast::undo()
{
    // A copy: taking it back takes it off the list.
    if (const std::shared_ptr<Offer> last = m_offers.isEmpty() ? nullptr : m_offers.last())
        takeBack(last);
}

void Toast::takeBack(const std::shared_ptr<Offer>& offer)
{
    if (std::exchange(offer->taken, true))
        return;
    const bool last = !m_offers.isEmpty() && m_offers.last() == offer;
    const bool offered = m_offers.removeOne(offer);
    // Its message goes with it, whoever pressed.
    if (m_current && m_current->id == offer->shownAs) {
        m_onAction = nullptr;
        m_scheduler.cancel(std::exchange(m_hide, 0));
        setCurrent(std::nullopt);
    }
    if (offer->takeBack)
        offer->takeBack();
    if (!std::exchange(offer->over, true) && offer->ended)
        offer->ended();
    // The one before it is what the next Ctrl+Z takes back: its message comes again, unless taking
    // back had a message of its own to show.
    if (last && !m_current && !m_offers.isEmpty())
        presentOffer(m_offers.last());
    if (m_offers.isEmpty()) {
        m_scheduler.cancel(std::exchange(m_offersEnd, 0));
        m_offersDue = false;
    }
    if (offered)
        emit offersChanged();
    // The one taken back may have been all that kept the rest on offer past their time.
    endOffersIfDue();
    if (!m_current)
        showNext();
}

void Toast::endOffers()
{
    m_scheduler.cancel(std::exchange(m_offersEnd, 0));
    m_offersDue = false;
    const QList<std::shared_ptr<Offer>> ended = std::exchange(m_offers, {});
    for (const std::shared_ptr<Offer>& offer : ended) {
        if (!std::exchange(offer->over, true) && offer->ended)
            offer->ended();
    }
    if (!ended.isEmpty())
        emit offersChanged();
}

void Toast::present(Message message, std::function<void()> onAction, std::function<void()> onSecondAction, Cause cause)
{
    // A message the person did not cause, put out of its place before its time has run, waits
    // again first in line, to come back as a new message for its full time.
    if (m_current && m_currentCause == Cause::outside) {
        Message again = *m_current;
        again.id = QUuid::createUuid();
        m_waiting.prepend({ std::move(again), std::move(m_onAction) });
    }
    const int delay = shownFor(message);
    // What the buttons do is in place before anyone hears of the message.
    m_onAction = std::move(onAction);
    m_onSecondAction = std::move(onSecondAction);
    m_currentCause = cause;
    setCurrent(std::move(message));
    m_scheduler.cancel(m_hide);
    m_hide = m_scheduler.after(delay, [this] { hide(); });
}

void Toast::hide()
{
    m_hide = 0;
    setCurrent(std::nullopt);
    showNext();
}

void Toast::showNext()
{
    if (m_waiting.isEmpty())
        return;
    Waiting next = m_waiting.takeFirst();
    if (next.about.isNull()) {
        present(std::move(next.message), std::move(next.onAction), nullptr, Cause::outside);
        return;
    }
    if (const std::shared_ptr<Offer> offer = offerOf(next.about)) {
        presentAsOffer(std::move(next.message), offer);
        letGo(next.about);
        return;
    }
    letGo(next.about);
    if (next.otherwise)
        next.otherwise();
    if (!m_current)
        showNext();
}

bool Toast::hidePending() const
{
    return m_hide != 0 && m_scheduler.isPending(m_hide);
}

void Toast::pressAction()
{
    press(std::exchange(m_onAction, nullptr));
}

void Toast::pressSecondAction()
{
    press(std::exchange(m_onSecondAction, nullptr));
}

void Toast::press(std::function<void()> callback)
{
    // Taken out first: the callback may show a toast of its own, which must stay.
    m_onAction = nullptr;
    m_onSecondAction = nullptr;
    m_scheduler.cancel(m_hide);
    m_hide = 0;
    setCurrent(std::nullopt);
    if (callback)
        callback();
    if (!m_current)
        showNext();
}

void Toast::dismiss()
{
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    for (const Waiting& message : waiting) {
        if (!message.about.isNull())
            letGo(message.about);
    }
    m_scheduler.cancel(std::exchange(m_hide, 0));
    setCurrent(std::nullopt);
    endOffers();
}

void Toast::setCurrent(std::optional<Message> message)
{
    if (!message && !m_current)
        return;
    m_current = std::move(message);
    emit currentChanged();
}
