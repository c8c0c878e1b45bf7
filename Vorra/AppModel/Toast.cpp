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

// A message that offers Undos, with the button that takes them back.
Toast::Message undoMessage(const QString& text, const QString& symbol, const QString& said)
{
    return { QUuid::createUuid(), text, symbol, u"Undo"_s, std::nullopt, said, true };
}

// A message of its own words and button, the same each time it shows.
class PlainNews final : public Toast::News {
public:
    PlainNews(const QString& text, const QString& symbol, Toast::Button action)
        : m_told { text, symbol, std::move(action), {} }
    {
    }

    Toast::Told told(const Toast&, Toast::Turn) const override { return m_told; }

private:
    Toast::Told m_told;
};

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
    if (!message.byKey || message.said.contains(key))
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
    tell(std::make_shared<PlainNews>(text, symbol, std::move(action)), Turn::inTurn);
}

void Toast::tell(std::shared_ptr<News> news, Turn turn)
{
    if (turn == Turn::inTurn && m_current) {
        wait(std::move(news), Place::last);
        return;
    }
    presentNews(news, turn);
}

void Toast::presentNews(const std::shared_ptr<News>& news, Turn turn)
{
    const Told told = news->told(*this, turn);
    const Cause cause = turn == Turn::atOnce ? Cause::person : Cause::outside;
    if (const Offers offers = offersOf(told.undos); !offers.isEmpty()) {
        presentAsOffers(undoMessage(told.text, told.symbol, told.text), offers, cause, news);
        return;
    }
    present(messageOf(told.text, told.symbol, told.action), told.action.onPress, nullptr, cause, news);
}

void Toast::wait(std::shared_ptr<News> news, Place place)
{
    if (place == Place::first) {
        // Put out of its place, it has been heard: it comes back as it showed, and what waits behind
        // it, or comes later, is told apart, so that nothing it told is counted again in another
        // message.
        m_waiting.prepend({ std::move(news), true });
        return;
    }
    for (Waiting& waiting : m_waiting) {
        if (!waiting.shown && waiting.news->join(*news))
            return;
    }
    m_waiting.append({ std::move(news), false });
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

Toast::Offers Toast::offersOf(const QList<QUuid>& undos) const
{
    Offers offers;
    for (const QUuid& undo : undos) {
        if (const std::shared_ptr<Offer> offer = offerOf(undo); offer && !offers.contains(offer))
            offers.append(offer);
    }
    return offers;
}

QList<QUuid> Toast::idsOf(const Offers& offers)
{
    QList<QUuid> ids;
    for (const std::shared_ptr<Offer>& offer : offers)
        ids.append(offer->id);
    return ids;
}

Toast::Turn Toast::currentTurn() const
{
    return m_currentCause == Cause::person ? Turn::atOnce : Turn::inTurn;
}

bool Toast::byKey(const QList<QUuid>& undos) const
{
    return m_keyReaches && undos.size() == 1 && !m_offers.isEmpty() && m_offers.last()->id == undos.first();
}

void Toast::setKeyReachesUndos(bool reaches)
{
    if (std::exchange(m_keyReaches, reaches) != reaches)
        reword();
}

void Toast::reword()
{
    if (!m_current || !m_current->undoes)
        return;
    Message message = *m_current;
    QList<QUuid> undos;
    if (m_currentNews) {
        const Told told = m_currentNews->told(*this, currentTurn());
        message.text = message.said = told.text;
        undos = told.undos;
    } else {
        for (const std::shared_ptr<Offer>& offer : std::as_const(m_offers)) {
            if (offer->shownAs == m_current->id)
                undos.append(offer->id);
        }
    }
    message.byKey = byKey(undos);
    if (message.text == m_current->text && message.byKey == m_current->byKey)
        return;
    // The same offer in other words: what it offers is shown as it, its time left as it was.
    message.id = QUuid::createUuid();
    for (const std::shared_ptr<Offer>& offer : std::as_const(m_offers)) {
        if (offer->shownAs == m_current->id)
            offer->shownAs = message.id;
    }
    setCurrent(std::move(message));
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

void Toast::presentOffer(const std::shared_ptr<Offer>& offer)
{
    presentAsOffers(undoMessage(offer->text, offer->symbol, offer->said), { offer }, Cause::person);
}

void Toast::presentAsOffers(Message message, const Offers& offers, Cause cause, std::shared_ptr<News> news)
{
    for (const std::shared_ptr<Offer>& offer : offers)
        offer->shownAs = message.id;
    message.byKey = byKey(idsOf(offers));
    const int time = shownFor(message);
    // The callback holds the offers themselves, so that a copy of it taken while it showed (the
    // self-test's) still takes them back.
    present(
        std::move(message), [this, offers] { takeBack(offers); }, nullptr, cause, std::move(news));
    // Every Undo on offer lasts as long as this message would show, whatever shows after it.
    m_scheduler.cancel(m_offersEnd);
    m_offersDue = false;
    m_offersEnd = m_scheduler.after(time, [this] {
        m_offersEnd = 0;
        m_offersDue = true;
        endOffersIfDue();
    });
}

bool Toast::kept(const QUuid& undo) const
{
    return m_kept.contains(undo) || std::any_of(m_waiting.cbegin(), m_waiting.cend(), [&undo](const Waiting& waiting) {
        return waiting.news->undos().contains(undo);
    });
}

void Toast::endOffersIfDue()
{
    if (!m_offersDue)
        return;
    for (const std::shared_ptr<Offer>& offer : std::as_const(m_offers)) {
        if (kept(offer->id))
            return;
    }
    endOffers();
}

void Toast::undo()
{
    // A copy: taking it back takes it off the list.
    if (!m_offers.isEmpty())
        takeBack({ m_offers.last() });
}

void Toast::takeBack(Offers offers)
{
    offers.removeIf([](const std::shared_ptr<Offer>& offer) { return std::exchange(offer->taken, true); });
    if (offers.isEmpty())
        return;
    // The last offered first, as Ctrl+Z would take them back.
    std::sort(offers.begin(), offers.end(), [this](const std::shared_ptr<Offer>& a, const std::shared_ptr<Offer>& b) {
        return m_offers.indexOf(a) > m_offers.indexOf(b);
    });
    const bool last = !m_offers.isEmpty() && offers.contains(m_offers.last());
    bool offered = false;
    for (const std::shared_ptr<Offer>& offer : std::as_const(offers))
        offered = m_offers.removeOne(offer) || offered;
    // Its message goes with it, whoever pressed; news telling of other Undos too is told anew after.
    const auto shown = [this](const std::shared_ptr<Offer>& offer) { return m_current->id == offer->shownAs; };
    const bool shownNow = m_current && std::any_of(offers.cbegin(), offers.cend(), shown);
    if (shownNow && !m_currentNews) {
        m_onAction = nullptr;
        m_scheduler.cancel(std::exchange(m_hide, 0));
        setCurrent(std::nullopt);
    }
    const std::optional<QUuid> before = m_current ? std::optional(m_current->id) : std::nullopt;
    for (const std::shared_ptr<Offer>& offer : std::as_const(offers)) {
        if (offer->takeBack)
            offer->takeBack();
    }
    for (const std::shared_ptr<Offer>& offer : std::as_const(offers)) {
        if (!std::exchange(offer->over, true) && offer->ended)
            offer->ended();
    }
    // News on screen that offers Undos says what it offers now, unless taking back showed a message.
    if (m_current && m_current->id == before && m_currentNews && m_current->undoes)
        retell();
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

void Toast::retell()
{
    const Told told = m_currentNews->told(*this, currentTurn());
    const Offers offers = offersOf(told.undos);
    if (offers.isEmpty()) {
        m_onAction = nullptr;
        // All it offered is back: it has told what it had to.
        m_scheduler.cancel(std::exchange(m_hide, 0));
        setCurrent(std::nullopt);
        return;
    }
    if (told.text == m_current->text && told.symbol == m_current->symbol && byKey(idsOf(offers)) == m_current->byKey) {
        // The same words: the same message for the rest of its time, its button taking back what is
        // on offer still.
        for (const std::shared_ptr<Offer>& offer : offers)
            offer->shownAs = m_current->id;
        m_onAction = [this, offers] { takeBack(offers); };
        return;
    }
    // New words are a new message, shown for its full time.
    std::shared_ptr<News> news = std::exchange(m_currentNews, nullptr);
    presentAsOffers(undoMessage(told.text, told.symbol, told.text), offers, m_currentCause, std::move(news));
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

void Toast::present(Message message, std::function<void()> onAction, std::function<void()> onSecondAction, Cause cause,
    std::shared_ptr<News> news)
{
    // A message the person did not cause, put out of its place before its time has run, waits
    // again first in line, to come back as a new message for its full time.
    if (m_current && m_currentCause == Cause::outside && m_currentNews)
        wait(std::exchange(m_currentNews, nullptr), Place::first);
    const int delay = shownFor(message);
    // What the buttons do is in place before anyone hears of the message.
    m_onAction = std::move(onAction);
    m_onSecondAction = std::move(onSecondAction);
    m_currentCause = cause;
    setCurrent(std::move(message));
    m_currentNews = std::move(news);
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
    presentNews(m_waiting.takeFirst().news, Turn::inTurn);
    // Shown without an Undo, it no longer keeps those it told of.
    endOffersIfDue();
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
    m_waiting.clear();
    m_scheduler.cancel(std::exchange(m_hide, 0));
    setCurrent(std::nullopt);
    endOffers();
}

void Toast::setCurrent(std::optional<Message> message)
{
    if (!message)
        m_currentNews = nullptr;
    if (!message && !m_current)
        return;
    m_current = std::move(message);
    emit currentChanged();
}
