// Keys typed into the real window where a person starts typing: a sheet as it opens, the box a new
// record hands the keyboard, a field of an editor followed by Tab and Space. The keys go where the
// keyboard is, one at a time with the window refreshing between them, and what counts is what the
// books hold afterwards: a value that opens in a box is replaced by what is typed, and no key meant
// for a field makes or removes a record on the button beside it. A removal the keys reach asks first.

#include "DemoWindowTest.h"
#include "Typist.h"
#include "support/TestValues.h"

#include "Vorra/AppModel/ModelTestSupport.h"

#include "AppModel/AppModel.h"
#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "Fixtures/SampleBooks.h"
#include "RootView/RootView.h"
#include "RootView/SheetHost.h"
#include "RootView/StandardViews.h"
#include "SettingsView/SettingsWindow.h"
#include "support/ChildByName.h"

#include <QAbstractButton>
#include <QDialog>

#include <functional>

using namespace Qt::Literals::StringLiterals;

class KeysTest : public DemoWindowTest {
public:
    void prepare() override { m_model->screenState().setShowPreview(false); }

    const Library& lib() const { return m_model->books().lib(); }
    AppModel& model() { return *m_model; }

    // The rates sheet over one stored rate of the dollar.
    QWidget* rates()
    {
        m_model->books().changeLib([](Library& l) { l.rates = { FXRate(u"USD"_s, 83'000'000, Day::today()) }; });
        return openSheet(Sheet::rates());
    }

    // The rates sheet with a rate of the euro just added by its button, the keyboard in the new rate.
    QWidget* newEuroRate()
    {
        QWidget* dialog = rates();
        auto* add = child<QAbstractButton>(dialog, u"addRate"_s);
        add->setFocus(Qt::TabFocusReason);
        Typist::key(add, Qt::Key_Space);
        return dialog;
    }

    // A draft invoice of two lines, open in the invoices screen.
    QWidget* draft()
    {
        DocumentActions::newDocument(*m_model, DocKind::invoice, lib().clients.first().id);
        m_record = *m_model->selection().selectedDoc();
        Document made = *lib().document(m_record);
        made.lines = { Line(u"Design"_s, 1000, 500000, 1800), Line(u"Hosting"_s, 1000, 120000, 1800) };
        DocumentActions::update(*m_model, made);
        Typist::settle();
        return m_root.get();
    }

    // Gives the keyboard to the named control of the window, as Tab would.
    static void focus(QWidget* window, const QString& name)
    {
        QWidget* control = nullptr;
        for (QWidget* candidate : window->findChildren<QWidget*>(name)) {
            if (candidate->isVisible()) {
                control = candidate;
                break;
            }
        }
        ASSERT_NE(control, nullptr) << qPrintable(name);
        QApplication::setActiveWindow(window->window());
        control->setFocus(Qt::TabFocusReason);
        Typist::settle();
    }

    // The keys, each where the keyboard is: "{Tab}", "{Space}", "{Return}" and "{Click}" (a click
    // into the box with the keyboard) stand for themselves, anything else is typed key by key.
    static void press(QWidget* window, const QStringList& keys)
    {
        static const QHash<QString, Qt::Key> named { { u"{Tab}"_s, Qt::Key_Tab }, { u"{Space}"_s, Qt::Key_Space },
            { u"{Return}"_s, Qt::Key_Return } };
        for (const QString& key : keys) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
            if (key == u"{Click}"_s)
                Typist::clickInto(target);
            else if (named.contains(key))
                Typist::key(target, named.value(key));
            else
                Typist::type(target, key);
        }
    }

    QString rateList() const
    {
        QStringList rates;
        for (const FXRate& rate : lib().rates)
            rates.append(rate.currency + u' ' + QString::number(rate.rateMicros));
        return rates.join(u", "_s);
    }

    QString lineNames() const
    {
        QStringList names;
        for (const Line& line : lib().document(m_record).value_or(Document()).lines)
            names.append(line.name);
        return names.join(u", "_s);
    }

    QUuid m_record;
};

TEST_F(KeysTest, WhatTheKeysLeaveInTheBooks)
{
    using T = KeysTest;
    struct Case {
        QString where; // the screen or sheet, and the field the keys start from
        std::function<QWidget*(T&)> open; // shows it with the keyboard there; the window
        QStringList keys;
        std::function<QString(const T&)> held; // what the books hold afterwards
        QString expected;
        std::optional<bool> answer = {}; // the answer to the question a removal asks first, when one is due
    };
    const auto lastPayment = [](const T& t) {
        const Document invoice = t.lib().document(t.m_record).value_or(Document());
        return invoice.payments.isEmpty() ? u"nothing"_s : QString::number(invoice.payments.last().amount);
    };
    const auto rateList = [](const T& t) { return t.rateList(); };
    const auto lineNames = [](const T& t) { return t.lineNames(); };
    const auto category = [](const T& t) {
        for (const Category& c : t.lib().categories) {
            if (c.id == t.m_record)
                return c.name;
        }
        return u"gone"_s;
    };
    // A category that no expense names, so that its remove button is there to press.
    const auto unusedCategory = [](T& t) {
        QWidget* window = t.openSettings(3);
        QSet<QUuid> used;
        for (const Expense& e : t.lib().expenses)
            used.insert(e.categoryID.value_or(QUuid()));
        for (const Category& c : t.lib().categories) {
            if (!used.contains(c.id))
                t.m_record = c.id;
        }
        for (QWidget* row : window->findChildren<QWidget*>(u"categoryRow"_s)) {
            auto* remove = row->findChild<QAbstractButton*>(u"removeCategory"_s);
            if (remove && remove->isEnabled()) {
                remove->setFocus(Qt::TabFocusReason);
                Typist::settle();
            }
        }
        return window;
    };

    // A draft of two lines with the keyboard in its named control.
    const auto inDraft = [](const QString& name) {
        return [name](T& t) {
            QWidget* window = t.draft();
            focus(window, name);
            return window;
        };
    };
    // The rates sheet with a new rate of the euro, the keyboard on its remove button.
    const auto newRatesRemove = [](T& t) {
        QWidget* dialog = t.newEuroRate();
        dialog->findChildren<QWidget*>(u"removeRate"_s).last()->setFocus(Qt::TabFocusReason);
        return dialog;
    };

    const QList<Case> cases {
        { u"payment sheet, «Received» as it opens"_s,
            [](T& t) {
                t.m_record = t.unpaidInvoice();
                return t.openSheet(Sheet::payment(t.m_record));
            },
            { u"5000"_s, u"{Return}"_s }, lastPayment, u"500000"_s },
        { u"payment sheet, a click into «Received»"_s,
            [](T& t) {
                t.m_record = t.unpaidInvoice();
                return t.openSheet(Sheet::payment(t.m_record));
            },
            { u"{Click}"_s, u"2500"_s, u"{Return}"_s }, lastPayment, u"250000"_s },
        { u"exchange rates sheet, the dollar's rate as it opens"_s, [](T& t) { return t.rates(); },
            { u"84"_s, u"{Tab}"_s }, rateList, u"USD 84000000"_s },
        { u"exchange rates sheet, a new rate, then Tab and Space"_s, [](T& t) { return t.newEuroRate(); },
            { u"96.40"_s, u"{Tab}"_s, u"{Space}"_s }, rateList, u"USD 83000000, EUR 96400000"_s },
        { u"exchange rates sheet, «Remove rate» of a new rate, not confirmed"_s, newRatesRemove, { u"{Space}"_s },
            rateList, u"USD 83000000, EUR 1000000"_s, false },
        { u"exchange rates sheet, «Remove rate» of a new rate, confirmed"_s, newRatesRemove, { u"{Space}"_s }, rateList,
            u"USD 83000000"_s, true },
        { u"invoice draft, a line's name, then Tab and Space"_s, inDraft(u"lineName"_s), { u"{Tab}"_s, u"{Space}"_s },
            lineNames, u"Design, Hosting"_s },
        { u"invoice draft, «Remove line», not confirmed"_s, inDraft(u"removeLine"_s), { u"{Space}"_s }, lineNames,
            u"Design, Hosting"_s, false },
        { u"invoice draft, «Remove line» by Return, not confirmed"_s, inDraft(u"removeLine"_s), { u"{Return}"_s },
            lineNames, u"Design, Hosting"_s, false },
        { u"invoice draft, «Remove line» by Return, confirmed"_s, inDraft(u"removeLine"_s), { u"{Return}"_s },
            lineNames, u"Hosting"_s, true },
        { u"invoice draft, the client, then Tab and Space"_s, inDraft(u"clientPicker"_s), { u"{Tab}"_s, u"{Space}"_s },
            [](const T& t) { return QString::number(t.lib().clients.size()); },
            QString::number(Fixtures::demoLibrary(Day::today()).clients.size()) },
        { u"a new client's name, then Tab and Space"_s,
            [](T& t) {
                t.m_record = ClientActions::newClient(t.model()).id;
                Typist::settle();
                return t.m_root.get();
            },
            { u"Chirag Traders"_s, u"{Tab}"_s, u"{Space}"_s },
            [](const T& t) {
                const qsizetype billed = std::count_if(t.lib().documents.begin(), t.lib().documents.end(),
                    [&t](const Document& d) { return d.clientID == t.m_record; });
                return t.lib().client(t.m_record).value_or(Client(QString())).name + u", documents: "_s
                    + QString::number(billed);
            },
            u"Chirag Traders, documents: 0"_s },
        { u"settings, a category's remove button, not confirmed"_s, unusedCategory, { u"{Space}"_s }, category,
            QString(), false },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        reset();
        QStringList asked;
        m_model->confirm = [&asked, &c](const Question& question) {
            asked.append(question.title);
            return c.answer.value_or(false);
        };
        QWidget* window = c.open(*this);
        // What the books hold before, for a case that must leave them as they were.
        const QString before = c.held(*this);
        press(window, c.keys);
        const QString expected = c.expected.isNull() ? before : c.expected;
        EXPECT_EQ(str(c.held(*this)), str(expected));
        EXPECT_EQ(asked.size(), c.answer ? 1 : 0) << "asked " << str(asked.join(u" | "_s));
    }
}
