// A key that bounces, repeats or is pressed again in a run, on the real window over the demo books,
// with the window turning between the keys as it does for a person. The first press acts, once; the
// rest of the burst is taken by nothing: not by the button that has the keyboard after it, nor by a
// sheet, question or chooser the first press opened. Any other key, or a person's own next press at
// their pace, is taken at once.

#include "DemoWindowTest.h"
#include "KeyTrain.h"
#include "Typist.h"
#include "support/TestValues.h"

#include "AppModel/AppModel.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/Exports.h"
#include "AppModel/MailOutcome.h"
#include "AppModel/Screen.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "AppModel/Sheet.h"
#include "AppModel/Toast.h"
#include "Books/DocMath.h"
#include "Books/DocumentStatus.h"
#include "Focus/RowFocus.h"
#include "Money/MoneyFormat.h"
#include "Platform/DesktopHooks.h"
#include "Presses/KeyBursts.h"
#include "Presses/KeyHold.h"
#include "Presses/RowActions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <optional>

namespace {

class BouncingKeysTest : public DemoWindowTest {
public:
    void prepare() override
    {
        m_fresh = m_model->books().lib();
        m_model->screenState().setShowPreview(false);
        m_model->mailer = [this](const Reminder::Draft&, const std::optional<QString>&) {
            ++m_mails;
            return MailOutcome::taken();
        };
        m_model->pickFolder = [this](const QString& prompt) -> std::optional<QString> {
            if (m_realChooser) {
                const std::optional<QString> chosen = DesktopHooks::folderPanel(prompt);
                m_folders += chosen ? 1 : 0;
                return chosen;
            }
            ++m_folders;
            const QString folder = tempPath(u"bundle"_s + QString::number(m_folders));
            QDir().mkpath(folder);
            return folder;
        };
        QObject::connect(&m_model->screenState(), &ScreenState::sheetChanged, &m_model->screenState(), [this] {
            if (m_model->screenState().sheet())
                ++m_sheetsOpened;
        });
    }

    AppModel& model() { return *m_model; }
    const Library& lib() const { return m_model->books().lib(); }

    QDialog* sheetShown() const { return child<SheetHost>(m_root.get(), u"sheetHost"_s)->dialog(); }

    // The demo books as they were read, and the window as a person finds it; a question the keys
    // raise is answered yes.
    void afresh()
    {
        reset();
        m_model->books().changeLib([this](Library& l) { l = m_fresh; });
        m_model->confirm = [](const Question&) { return true; };
        Typist::settle();
    }

    void show(Screen screen)
    {
        reset();
        m_model->screenState().setScreen(screen);
        Typist::settle();
    }

    // The shown button, in the window or a window over it, that says the text or has the name.
    static QAbstractButton* button(QWidget* in, const QString& said) { return Typist::shownButton(in, said); }

    // The box of a field of the name, where the keys go.
    static QWidget* box(QWidget* in, const QString& name)
    {
        QWidget* field = in->findChild<QWidget*>(name);
        if (!field)
            return nullptr;
        auto* line = qobject_cast<QLineEdit*>(field);
        return line ? line : field->findChild<QLineEdit*>();
    }

    // Types over what the box shows, as a person does: a click into it, all selected, key by key.
    static void typeInto(QWidget* in, const QString& name, const QString& text)
    {
        QWidget* target = box(in, name);
        ASSERT_NE(target, nullptr) << str(name);
        Typist::clickInto(target);
        Typist::selectAll(target);
        Typist::type(target, text);
    }

    // Return pressed at a person's pace on the button, as Tab left the keyboard there; the sheet it
    // opens, shown and active once it is on the screen.
    QDialog* openWith(QAbstractButton* opener)
    {
        if (!opener)
            return nullptr;
        QApplication::setActiveWindow(opener->window());
        opener->setFocus(Qt::TabFocusReason);
        Typist::settle();
        Typist::press(Qt::Key_Return, 600);
        return sheetOnScreen();
    }

    // Afresh, an unpaid invoice picked on the invoices screen, and the keyboard on its «Record
    // Payment» button, which is given back; none when it is not there.
    QAbstractButton* onRecordPayment()
    {
        afresh();
        show(Screen::invoices);
        m_record = unpaidInvoice();
        model().selection().setSelectedDoc(m_record);
        Typist::settle();
        QAbstractButton* opener = button(m_root.get(), u"Record Payment"_s);
        if (!opener)
            return nullptr;
        QApplication::setActiveWindow(m_root.get());
        opener->setFocus(Qt::TabFocusReason);
        Typist::settle();
        return opener;
    }

    QDialog* sheetOnScreen()
    {
        QDialog* dialog = sheetShown();
        if (!dialog)
            return nullptr;
        (void)QTest::qWaitForWindowActive(dialog, kPatientMs);
        Typist::settle();
        return dialog;
    }

    // The key where the keyboard is, then the same key bouncing twice, each `apart` ms after the
    // one before; then what it started in the background is let finish.
    void bouncing(Qt::Key key, int apart = 20)
    {
        m_sheetsOpened = 0;
        Typist::press(key, 400);
        Typist::press(key, apart);
        Typist::press(key, apart);
        finish();
    }

    // The key where the keyboard is, held for a second as the desktop repeats it.
    void holding(Qt::Key key)
    {
        m_sheetsOpened = 0;
        Typist::hold(key, 400, 1000);
        finish();
    }

    // Lets what the keys started finish: the work begun in the background, and a bundle being
    // written with the sheet that waits for it.
    void finish()
    {
        (void)QTest::qWaitFor(
            [this] {
                QThreadPool::globalInstance()->waitForDone();
                Typist::settle();
                return !m_model->exports().running();
            },
            kPatientMs);
        for (int round = 0; round < 3; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            Typist::settle();
        }
    }

    // The keyboard on a bank line's Match button, the line under it matched by a button in the
    // same place: a second payment has come in beside the first line with a match, for another
    // invoice's balance. Matched, the first line leaves the list and the second takes its place.
    QWidget* onAMatchBesideAnother()
    {
        const Library& books = lib();
        std::optional<BankTransaction> paid;
        for (const BankTransaction& line : books.transactions) {
            if (line.isOpen() && line.amount > 0 && line.text.startsWith(u"IMPS CR"_s))
                paid = line;
        }
        for (const Document& d : books.documents) {
            const std::optional<Client> payer = books.client(d.clientID);
            if (!paid || !payer || d.kind != DocKind::invoice || d.state != DocState::issued || d.currency != u"INR"_s
                || balance(books, d) <= 0 || paid->text.contains(payer->name.toUpper()))
                continue;
            const BankTransaction second(paid->date, u"IMPS CR "_s + payer->name.toUpper(), balance(books, d));
            m_model->books().changeLib([&second, &paid](Library& l) {
                for (qsizetype i = 0; i < l.transactions.size(); ++i) {
                    if (l.transactions.at(i).id == paid->id) {
                        l.transactions.insert(i + 1, second);
                        break;
                    }
                }
            });
            break;
        }
        show(Screen::bank);
        finish();
        waitForSuggestions();
        auto* list = m_root->findChild<QAbstractItemView*>(u"bankLines"_s);
        RowFocus* focus = RowFocus::of(list);
        const auto matchOf = [list](int row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QList<RowActions::Button> buttons = RowActions::of(list)->rowButtons(index, list->visualRect(index));
            for (int part = 0; part < buttons.size(); ++part) {
                if (buttons.at(part).name.startsWith(u"Match "_s))
                    return part;
            }
            return -1;
        };
        for (int row = 0; focus && row + 1 < list->model()->rowCount(); ++row) {
            if (matchOf(row) >= 0 && matchOf(row) == matchOf(row + 1)) {
                list->setFocus(Qt::TabFocusReason);
                focus->setCurrent(row, matchOf(row));
                return list;
            }
        }
        return nullptr;
    }

    const Document* invoice() const
    {
        for (const Document& d : lib().documents) {
            if (d.id == m_record)
                return &d;
        }
        return nullptr;
    }

    // How each kind of sheet is opened as a person opens it, filled in, and what it records (a sheet
    // that only closes records nothing): every kind the program declares, so a new one is a question
    // the build asks.
    struct SheetCase {
        QString sheet;
        std::function<QDialog*(BouncingKeysTest&)> open;
        std::function<void(BouncingKeysTest&, QDialog*)> fill;
        std::function<qsizetype(const BouncingKeysTest&)> records;
        qsizetype more = 1;
    };
    static SheetCase sheetCase(Sheet::Kind kind);
    // The year-end bundle's sheet, whose Export opens the desktop's folder chooser, a window of the
    // program's own: what it records is a folder chosen.
    static SheetCase chooserCase();

    // The case's sheet opened afresh as a person opens it, filled in, the keyboard left where the
    // sheet left it or put on its primary button, and looked at; what the case had recorded before.
    // None when the sheet did not open.
    QDialog* readySheet(const SheetCase& c, bool onPrimary, qsizetype& before)
    {
        afresh();
        // Each try begins as a person begins one, after a look at the window: the keys of the burst
        // before, lost where a window they were kept for took too long to have the keyboard (a folder
        // chooser on a busy machine), still take the keys of the next moment with them.
        Typist::keyboardClock() += quint64(KeyHold::kLookMs);
        QDialog* sheet = c.open(*this);
        if (!sheet) {
            ADD_FAILURE() << "the sheet did not open";
            return nullptr;
        }
        before = c.records(*this);
        c.fill(*this, sheet);
        if (onPrimary) {
            QAbstractButton* primary = button(sheet, u"primary"_s);
            EXPECT_NE(primary, nullptr);
            if (primary)
                primary->setFocus(Qt::TabFocusReason);
            Typist::settle();
        }
        Typist::look();
        return sheet;
    }

    // Sends the keys from the event loop, and waits until the last has been sent; a folder chooser
    // still open then is noted and closed, as the person would close it.
    void send(KeyTrain& keys)
    {
        m_chooserLeftOpen = false;
        keys.run([this] {
            if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                m_chooserLeftOpen = chooser->isVisible();
                chooser->reject();
            }
        });
        ASSERT_TRUE(QTest::qWaitFor([&keys] { return keys.done(); }, kPatientMs)) << "the keys were never all sent";
        finish();
    }

    Library m_fresh;
    QUuid m_record;
    int m_sheetsOpened = 0;
    int m_mails = 0;
    int m_folders = 0;
    bool m_realChooser = false;
    bool m_chooserLeftOpen = false;
    Typist::WindowManager m_windowManager;
};

// The credit notes on the invoice of the amount, tax included.
qsizetype creditNotesOn(const Library& library, const QUuid& invoice, const QString& amount)
{
    const std::optional<qint64> total = MoneyFormat::parse(amount, library.home());
    return std::count_if(library.documents.begin(), library.documents.end(), [&](const Document& d) {
        return d.kind == DocKind::creditNote && d.linkedID == invoice && DocMath::total(d) == total;
    });
}

// The payments of the amount on the test's invoice.
qsizetype paymentsOf(const BouncingKeysTest& t, const QString& amount)
{
    const std::optional<qint64> paid = MoneyFormat::parse(amount, t.lib().home());
    const QList<Payment>& payments = t.invoice()->payments;
    return std::count_if(payments.begin(), payments.end(), [&](const Payment& p) { return p.amount == paid; });
}

BouncingKeysTest::SheetCase BouncingKeysTest::sheetCase(Sheet::Kind kind)
{
    using T = BouncingKeysTest;
    const auto onTheInvoice = [](T& t) {
        t.show(Screen::invoices);
        t.m_record = t.unpaidInvoice();
        t.model().selection().setSelectedDoc(t.m_record);
        Typist::settle();
    };
    switch (kind) {
    case Sheet::Kind::payment:
        return { u"a payment"_s,
            [onTheInvoice](T& t) {
                onTheInvoice(t);
                return t.openWith(button(t.m_root.get(), u"Record Payment"_s));
            },
            [](T&, QDialog* sheet) { typeInto(sheet, u"received"_s, u"100"_s); },
            [](const T& t) { return paymentsOf(t, u"100"_s); } };
    case Sheet::Kind::creditNote:
        return { u"a credit note"_s,
            [onTheInvoice](T& t) {
                onTheInvoice(t);
                Typist::choose(button(t.m_root.get(), u"moreActions"_s), u"Credit Note\u2026"_s);
                return t.sheetOnScreen();
            },
            [](T&, QDialog* sheet) { typeInto(sheet, u"amount"_s, u"1,180"_s); },
            [](const T& t) { return creditNotesOn(t.lib(), t.m_record, u"1,180"_s); } };
    case Sheet::Kind::reminder:
        return { u"a reminder"_s,
            [onTheInvoice](T& t) {
                onTheInvoice(t);
                QAbstractButton* opener = nullptr;
                for (const QString& said : { u"Email\u2026"_s, u"Remind\u2026"_s, u"Send Again\u2026"_s })
                    opener = opener ? opener : button(t.m_root.get(), said);
                return t.openWith(opener);
            },
            [](T&, QDialog*) {}, [](const T& t) { return qsizetype(t.m_mails); } };
    case Sheet::Kind::rebill:
        return { u"a re-bill"_s,
            [](T& t) {
                t.show(Screen::clients);
                const QUuid client = t.lib().clients.first().id;
                t.model().books().changeLib([&client](Library& l) {
                    for (Expense& e : l.expenses) {
                        if (!e.rebilledInvoiceID) {
                            e.billable = true;
                            e.clientID = client;
                            break;
                        }
                    }
                });
                t.model().selection().setSelectedClient(client);
                Typist::settle();
                return t.openWith(button(t.m_root.get(), u"rebill"_s));
            },
            [](T&, QDialog*) {}, [](const T& t) { return t.lib().documents.size(); } };
    case Sheet::Kind::recurring:
        return { u"the recurring expenses"_s,
            [](T& t) {
                t.show(Screen::expenses);
                // An expense one of the rules added, whose editor offers to manage them.
                const QUuid rule = t.lib().recurring.first().id;
                const QUuid expense = t.lib().expenses.first().id;
                t.model().books().changeLib([&rule](Library& l) { l.expenses.first().recurringID = rule; });
                t.model().selection().setSelectedExpense(expense);
                Typist::settle();
                return t.openWith(button(t.m_root.get(), u"manageRecurring"_s));
            },
            [](T&, QDialog* sheet) {
                QAbstractButton* active = button(sheet, u"active"_s);
                ASSERT_NE(active, nullptr);
                QTest::mouseClick(active, Qt::LeftButton);
                Typist::settle();
            },
            [](const T& t) {
                return std::count_if(t.lib().recurring.begin(), t.lib().recurring.end(),
                    [](const RecurringExpense& r) { return r.paused; });
            } };
    case Sheet::Kind::exportYear:
        return { u"the year-end bundle"_s,
            [](T& t) {
                t.show(Screen::reports);
                return t.openWith(button(t.m_root.get(), u"yearEndBundle"_s));
            },
            [](T&, QDialog*) {}, [](const T& t) { return qsizetype(t.m_folders); } };
    case Sheet::Kind::onboarding:
        return { u"the welcome"_s,
            [](T& t) {
                t.show(Screen::vorra);
                t.model().screenState().setSheet(Sheet::onboarding());
                Typist::settle();
                return t.sheetOnScreen();
            },
            [](T&, QDialog* sheet) { typeInto(sheet, u"businessName"_s, u"Kestrel Studio"_s); },
            [](const T& t) { return qsizetype(t.lib().business.name == u"Kestrel Studio"_s ? 1 : 0); } };
    case Sheet::Kind::rates:
        return { u"the exchange rates"_s,
            [](T& t) {
                t.model().books().changeLib(
                    [](Library& l) { l.rates = { FXRate(u"USD"_s, 83'000'000, Day::today()) }; });
                // The window below left with the keyboard on «Year-End Bundle…», where it goes back as
                // the sheet closes: a button that opens another sheet.
                t.show(Screen::reports);
                if (QAbstractButton* bundle = button(t.m_root.get(), u"yearEndBundle"_s))
                    bundle->setFocus(Qt::TabFocusReason);
                QAbstractButton* opener = nullptr;
                for (int page = 0; !opener && page < (t.m_settings ? t.m_settings->count() : 1); ++page)
                    opener = button(t.openSettings(page), u"exchangeRates"_s);
                return t.openWith(opener);
            },
            [](T&, QDialog* sheet) { typeInto(sheet, u"rate"_s, u"84"_s); },
            [](const T& t) {
                return std::count_if(t.lib().rates.begin(), t.lib().rates.end(),
                    [](const FXRate& r) { return r.rateMicros == 84'000'000; });
            } };
    }
    return {};
}

BouncingKeysTest::SheetCase BouncingKeysTest::chooserCase()
{
    SheetCase c = sheetCase(Sheet::Kind::exportYear);
    c.sheet = u"the folder chooser of the year-end bundle"_s;
    const auto open = c.open;
    c.open = [open](BouncingKeysTest& t) {
        t.m_realChooser = true;
        return open(t);
    };
    c.more = 0;
    return c;
}

// Every kind of sheet, and the folder chooser.
struct Target {
    std::optional<Sheet::Kind> kind; // none: the folder chooser
};

class ABurstOnASheet : public BouncingKeysTest, public testing::WithParamInterface<Target> { };

std::vector<Target> targets()
{
    std::vector<Target> all;
    for (const Sheet::Kind kind : SheetKinds::all())
        all.push_back({ kind });
    all.push_back({ std::nullopt });
    return all;
}

} // namespace

// Each kind of sheet, opened as a person opens it, filled in and looked at, then recorded with a
// press key in a burst: Return where the sheet left the keyboard, keypad Enter, or Space on its
// primary button, bouncing, pressed 3 to 6 times 85 to 300 ms apart, or held a second while the
// desktop repeats it (the repeats marked as such or not). It records once (a sheet that only closes, nothing) and
// closes; the rest of the burst presses nothing on what has the keyboard next, the button that
// opened the sheet or the one the window below was left on, so no sheet opens. The year-end bundle's
// Export opens the folder chooser, which the rest of the burst leaves open, its folder not chosen.
TEST_P(ABurstOnASheet, RecordsOnceAndPressesNothingShownSince)
{
    const Target target = GetParam();
    const SheetCase c = target.kind ? sheetCase(*target.kind) : chooserCase();
    const struct {
        QString name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        { u"Return"_s, Qt::Key_Return, Qt::NoModifier },
        { u"keypad Enter"_s, Qt::Key_Enter, Qt::KeypadModifier },
        { u"Space on the primary button"_s, Qt::Key_Space, Qt::NoModifier },
    };
    for (const auto& key : keys) {
        QList<std::pair<QString, std::function<void(KeyTrain&)>>> bursts;
        for (const int apart : { 20, 60 }) {
            bursts.append({ u"bouncing "_s + QString::number(apart) + u" ms apart"_s, [&key, apart](KeyTrain& train) {
                               for (int time = 0; time < 3; ++time)
                                   train.press(key.key, time == 0 ? 300 : apart, key.modifiers);
                           } });
        }
        for (int times = 3; times <= 6; ++times) {
            for (const int apart : { 85, 150, 200, 300 }) {
                bursts.append({ QString::number(times) + u" times "_s + QString::number(apart) + u" ms apart"_s,
                    [&key, times, apart](KeyTrain& train) {
                        for (int time = 0; time < times; ++time)
                            train.press(key.key, time == 0 ? 300 : apart, key.modifiers);
                    } });
            }
        }
        for (const bool marked : { true, false }) {
            bursts.append({ marked ? u"held, the repeats marked"_s : u"held, the repeats not marked"_s,
                [&key, marked](KeyTrain& train) { train.hold(key.key, 300, marked, key.modifiers); } });
        }
        for (const auto& [burst, keysOf] : bursts) {
            SCOPED_TRACE(str(c.sheet + u", "_s + key.name + u" "_s + burst));
            qsizetype before = 0;
            if (!readySheet(c, key.key == Qt::Key_Space, before))
                continue;
            m_sheetsOpened = 0;
            KeyTrain train;
            keysOf(train);
            send(train);
            EXPECT_EQ(c.records(*this), before + c.more);
            EXPECT_EQ(m_sheetsOpened, 0) << "a sheet opened";
            if (target.kind)
                EXPECT_EQ(sheetShown(), nullptr) << "the sheet stayed open";
            else
                EXPECT_TRUE(m_chooserLeftOpen) << "the chooser closed";
            Typist::closePopups();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ABurstOnASheet, testing::ValuesIn(targets()), [](const testing::TestParamInfo<Target>& param) {
        return param.param.kind ? SheetKinds::pictureName(*param.param.kind).toStdString() : std::string("chooser");
    });

// A figure typed into a sheet opened a moment before by Return on its button or by its shortcut, key
// by key at 100 or 150 ms a key, and then Return: what was typed is recorded at once, as the typing
// ended the burst of the key that opened the sheet.
TEST_F(BouncingKeysTest, AFigureTypedThenReturnRecordsAtOnce)
{
    using T = BouncingKeysTest;
    const auto onExchangeRates = [](T& t) -> QAbstractButton* {
        t.afresh();
        t.model().books().changeLib([](Library& l) { l.rates = { FXRate(u"USD"_s, 83'000'000, Day::today()) }; });
        QAbstractButton* opener = nullptr;
        for (int page = 0; !opener && page < (t.m_settings ? t.m_settings->count() : 1); ++page)
            opener = button(t.openSettings(page), u"exchangeRates"_s);
        if (opener)
            opener->setFocus(Qt::TabFocusReason);
        Typist::settle();
        return opener;
    };
    const auto payments = [](const T& t, const QString& figure) {
        return t.invoice()->payments.size() == 1 ? paymentsOf(t, figure) : 0;
    };
    const auto rates = [](const T& t, const QString& figure) {
        return std::count_if(t.lib().rates.begin(), t.lib().rates.end(),
            [&figure](const FXRate& r) { return r.rateMicros == figure.toLongLong() * 1'000'000; });
    };
    const struct {
        QString how;
        std::function<QAbstractButton*(T&)> keysOn; // the keyboard put on the button that opens the sheet
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList figures;
        std::function<qsizetype(const T&, const QString&)> recorded;
    } cases[] = {
        { u"the payment, opened by Return on Record Payment"_s, [](T& t) { return t.onRecordPayment(); },
            Qt::Key_Return, Qt::NoModifier, { u"5"_s, u"50"_s, u"100"_s }, payments },
        { u"the payment, opened by Ctrl+Shift+P"_s, [](T& t) { return t.onRecordPayment(); }, Qt::Key_P,
            Qt::ControlModifier | Qt::ShiftModifier, { u"5"_s, u"50"_s, u"100"_s }, payments },
        { u"the exchange rates, opened by Return on Exchange Rates"_s, onExchangeRates, Qt::Key_Return, Qt::NoModifier,
            { u"85"_s }, rates },
    };
    for (const auto& c : cases) {
        for (const QString& figure : c.figures) {
            for (const int pace : { 100, 150 }) {
                SCOPED_TRACE(str(c.how + u", «"_s + figure + u"» at "_s + QString::number(pace) + u" ms a key"_s));
                ASSERT_NE(c.keysOn(*this), nullptr);
                m_sheetsOpened = 0;
                KeyTrain opening;
                opening.press(c.key, 600, c.modifiers);
                send(opening);
                // The person sees the sheet as they type: once it is on the screen, by the program's
                // clock, the keys come at their pace after the one that opened it, by the keyboard's.
                ASSERT_TRUE(QTest::qWaitFor([this] { return sheetOnScreen(); }, kPatientMs));
                KeyTrain typing;
                for (const QChar digit : figure)
                    typing.press(Qt::Key_0 + digit.digitValue(), pace);
                typing.press(Qt::Key_Return, pace);
                send(typing);
                EXPECT_EQ(m_sheetsOpened, 1);
                EXPECT_EQ(c.recorded(*this, figure), 1) << "Return did not record what was typed";
                EXPECT_EQ(sheetShown(), nullptr);
            }
        }
    }
}

// A key of a burst that lands in a sheet presses nothing there, and the sheet says why beside its
// buttons, in words that fit what happened: Return pressed again as the sheet it opened came on the
// screen, Return pressed at a person's pace while the one that opened the sheet was not seen let go,
// or Space pressed again on a link of the sheet that the first press acted on. The repeats of a key
// held are said nothing of.
TEST_F(BouncingKeysTest, TheSheetSaysWhatAKeyOfTheBurstDid)
{
    ASSERT_NE(onRecordPayment(), nullptr);
    KeyTrain opening;
    opening.press(Qt::Key_Return, 600);
    opening.press(Qt::Key_Return, 150);
    send(opening);
    QDialog* sheet = sheetShown();
    ASSERT_NE(sheet, nullptr);
    auto* note = sheet->findChild<QLabel*>(u"keyNote"_s);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(invoice()->payments.isEmpty());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(str(note->text()), "That Return came straight after the one that opened the sheet, so it did nothing.");

    typeInto(sheet, u"received"_s, u"100"_s);
    QAbstractButton* fullBalance = button(sheet, u"fullBalance"_s);
    ASSERT_NE(fullBalance, nullptr);
    fullBalance->setFocus(Qt::TabFocusReason);
    KeyTrain twice;
    twice.press(Qt::Key_Space, 600);
    twice.press(Qt::Key_Space, 200);
    send(twice);
    EXPECT_EQ(MoneyFormat::parse(Typist::shown(box(sheet, u"received"_s)), lib().home()), balance(lib(), *invoice()));
    EXPECT_EQ(str(note->text()), "That Space came straight after the one before, so it did nothing.");

    // The Return that opens the sheet let go where nothing hears it: at a person's pace, the next is
    // taken as held a while longer.
    reset();
    ASSERT_NE(onRecordPayment(), nullptr);
    Typist::sendKey(QEvent::KeyPress, Qt::Key_Return, Typist::keyboardClock() += 600);
    sheet = sheetOnScreen();
    ASSERT_NE(sheet, nullptr);
    note = sheet->findChild<QLabel*>(u"keyNote"_s);
    ASSERT_NE(note, nullptr);
    Typist::press(Qt::Key_Return, KeyBursts::kBurstMs + 400);
    EXPECT_TRUE(invoice()->payments.isEmpty());
    EXPECT_EQ(str(note->text()),
        "That Return came while the one that opened the sheet seemed still held down, so it did nothing.");

    // Held on the link: nothing more said, whatever the note said before.
    note->clear();
    KeyTrain held;
    held.hold(Qt::Key_Space, 600, false);
    send(held);
    EXPECT_EQ(str(note->text()), "");
    EXPECT_NE(sheetShown(), nullptr);
}

// A Return that presses nothing says why where it lands, in the words of what happened: on a sheet
// whose Record is off because Received was emptied, each of three Returns says so (none came after one
// that acted); in the main window, the rest of a burst on a button that made an expense, or of the
// Return that recorded a payment and closed its sheet, says so in the window's message, after the
// message of what the first did.
TEST_F(BouncingKeysTest, ARefusedPressSaysWhyWhereItLands)
{
    // What the window's message says, now or once those before it have had their time.
    const auto toastSays = [this](const QString& said) {
        for (int turn = 0; turn < 4; ++turn) {
            if (Toast::of(model()).current() && Toast::of(model()).current()->text == said)
                return true;
            advance(Toast::kHideAfterWithActionMs);
            Typist::settle();
        }
        return false;
    };
    const auto noteSays = [this](const QString& said) {
        const QLabel* note = sheetShown() ? sheetShown()->findChild<QLabel*>(u"keyNote"_s) : nullptr;
        return note && note->isVisible() && note->text() == said;
    };
    const struct {
        QString where;
        std::function<bool(BouncingKeysTest&)> ready; // the keyboard where the Returns land
        int apart;
        QString said;
        bool inTheSheet;
    } cases[] = {
        { u"a payment whose Received was emptied"_s,
            [](BouncingKeysTest& t) {
                QDialog* sheet = t.openWith(t.onRecordPayment());
                if (!sheet)
                    return false;
                Typist::clickInto(box(sheet, u"received"_s));
                Typist::selectAll(box(sheet, u"received"_s));
                Typist::key(box(sheet, u"received"_s), Qt::Key_Backspace);
                Typist::look();
                return true;
            },
            150, u"That Return did nothing: Record needs an amount received."_s, true },
        { u"home, Expense"_s,
            [](BouncingKeysTest& t) {
                t.afresh();
                t.show(Screen::vorra);
                QAbstractButton* expense = button(t.m_root.get(), u"newExpense"_s);
                if (!expense)
                    return false;
                QApplication::setActiveWindow(t.m_root.get());
                expense->setFocus(Qt::TabFocusReason);
                Typist::settle();
                return true;
            },
            20, u"That Return came straight after the one before, so it did nothing."_s, false },
        { u"a payment recorded, its sheet closed"_s,
            [](BouncingKeysTest& t) {
                QDialog* sheet = t.openWith(t.onRecordPayment());
                if (!sheet)
                    return false;
                typeInto(sheet, u"received"_s, u"100"_s);
                Typist::look();
                return true;
            },
            150,
            u"That Return came straight after the one pressed in the window that just closed, so it did nothing."_s,
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(str(c.where));
        ASSERT_TRUE(c.ready(*this)) << "not ready";
        Typist::press(Qt::Key_Return, 600);
        if (c.inTheSheet) {
            EXPECT_TRUE(noteSays(c.said)) << "the first Return";
        }
        Typist::press(Qt::Key_Return, c.apart);
        Typist::press(Qt::Key_Return, c.apart);
        finish();
        EXPECT_TRUE(c.inTheSheet ? noteSays(c.said) : toastSays(c.said));
    }
}

// A key the program met with a time from another clock (a program's, an input method's), far ahead
// of the keyboard's, says nothing of when the keys after it came: a Return once the sheet has been
// seen records.
TEST_F(BouncingKeysTest, AKeyTimedByAnotherClockLeavesTheSheetToTheProgramsOwn)
{
    QAbstractButton* opener = onRecordPayment();
    ASSERT_NE(opener, nullptr);
    Typist::sendKey(QEvent::KeyPress, Qt::Key_Shift, Typist::keyboardClock() + 10'000'000);
    Typist::sendKey(QEvent::KeyRelease, Qt::Key_Shift, Typist::keyboardClock() + 10'000'008);
    QTest::mouseClick(opener, Qt::LeftButton);
    QDialog* sheet = sheetOnScreen();
    ASSERT_NE(sheet, nullptr);
    typeInto(sheet, u"received"_s, u"100"_s);
    Typist::look();
    Typist::press(Qt::Key_Return, 300);
    finish();
    EXPECT_EQ(invoice()->payments.size(), 1);
}

// Return or Space held on the button that opens the payment sheet, until the desktop repeats it:
// the sheet opens, once, and the repeats, which would press its Record, record nothing.
TEST_F(BouncingKeysTest, AKeyHeldOnAButtonThatOpensASheetOpensItAndRecordsNothing)
{
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        ASSERT_NE(onRecordPayment(), nullptr);
        m_sheetsOpened = 0;
        Typist::hold(key, 600, 800);
        finish();
        EXPECT_TRUE(invoice()->payments.isEmpty());
        EXPECT_EQ(m_sheetsOpened, 1);
        EXPECT_NE(sheetShown(), nullptr) << "the sheet closed";
    }
}

// A person's own press after the burst is taken: Return on «Record Payment» at a person's pace after a
// payment was recorded by a bouncing Return opens the sheet again, on the balance left.
TEST_F(BouncingKeysTest, APressAfterTheBounceIsTaken)
{
    show(Screen::invoices);
    m_record = unpaidInvoice();
    model().selection().setSelectedDoc(m_record);
    Typist::settle();
    QDialog* sheet = openWith(button(m_root.get(), u"Record Payment"_s));
    ASSERT_NE(sheet, nullptr);
    typeInto(sheet, u"received"_s, u"100"_s);
    Typist::look();
    bouncing(Qt::Key_Return);
    ASSERT_EQ(invoice()->payments.size(), 1);
    ASSERT_EQ(sheetShown(), nullptr);
    Typist::press(Qt::Key_Return, KeyBursts::kBurstMs + 100);
    sheet = sheetOnScreen();
    ASSERT_NE(sheet, nullptr) << "Return on Record Payment did nothing";
    EXPECT_EQ(MoneyFormat::parse(Typist::shown(box(sheet, u"received"_s)), lib().home()), balance(lib(), *invoice()));
    EXPECT_EQ(invoice()->payments.size(), 1);
}

// A key that bounces on a button that makes or removes a record, the keyboard left on the button
// as Tab leaves it: one record made or removed, whichever key pressed it.
TEST_F(BouncingKeysTest, AKeyThatBouncesOnAButtonThatMakesARecordMakesOne)
{
    using T = BouncingKeysTest;
    const auto lines = [](const T& t) { return t.invoice() ? t.invoice()->lines.size() : 0; };
    const auto draft = [](T& t) {
        t.show(Screen::invoices);
        DocumentActions::newDocument(t.model(), DocKind::invoice, t.lib().clients.first().id);
        t.m_record = *t.model().selection().selectedDoc();
        Document made = *t.lib().document(t.m_record);
        made.lines = { Line(u"Design"_s, 1000, 500000, 1800), Line(u"Hosting"_s, 1000, 120000, 1800),
            Line(u"Support"_s, 1000, 80000, 1800) };
        DocumentActions::update(t.model(), made);
        Typist::settle();
    };
    const auto client = [](T& t) {
        t.show(Screen::clients);
        t.model().selection().setSelectedClient(t.lib().clients.first().id);
        Typist::settle();
    };
    const auto matched = [](const T& t) {
        return std::count_if(t.lib().transactions.begin(), t.lib().transactions.end(),
            [](const BankTransaction& line) { return line.isMatched(); });
    };
    const struct {
        QString where;
        std::function<QWidget*(T&)> keysOn; // puts the keyboard on the button
        QList<Qt::Key> keys; // the keys the button takes
        std::function<qsizetype(const T&)> count;
        qsizetype more;
    } cases[] = {
        { u"Expenses, New expense"_s,
            [](T& t) {
                t.show(Screen::expenses);
                return button(t.m_root.get(), u"newExpense"_s);
            },
            { Qt::Key_Space }, [](const T& t) { return t.lib().expenses.size(); }, 1 },
        { u"home, Expense"_s,
            [](T& t) {
                t.show(Screen::vorra);
                return button(t.m_root.get(), u"newExpense"_s);
            },
            { Qt::Key_Return, Qt::Key_Space }, [](const T& t) { return t.lib().expenses.size(); }, 1 },
        { u"a draft, Line"_s,
            [draft](T& t) {
                draft(t);
                return button(t.m_root.get(), u"addLine"_s);
            },
            { Qt::Key_Return, Qt::Key_Space }, lines, 1 },
        { u"a draft, a line's remove button"_s,
            [draft](T& t) {
                draft(t);
                return button(t.m_root.get(), u"removeLine"_s);
            },
            { Qt::Key_Return, Qt::Key_Space }, lines, -1 },
        { u"a client, Project"_s,
            [client](T& t) {
                client(t);
                return button(t.m_root.get(), u"addProject"_s);
            },
            { Qt::Key_Return, Qt::Key_Space }, [](const T& t) { return t.lib().projects.size(); }, 1 },
        { u"a client, New Invoice"_s,
            [client](T& t) {
                client(t);
                return button(t.m_root.get(), u"newInvoice"_s);
            },
            { Qt::Key_Return, Qt::Key_Space }, [](const T& t) { return t.lib().documents.size(); }, 1 },
        { u"Bank, a line's Match button, over another line's"_s, [](T& t) { return t.onAMatchBesideAnother(); },
            { Qt::Key_Return, Qt::Key_Space }, matched, 1 },
    };
    for (const auto& c : cases) {
        for (const Qt::Key key : c.keys) {
            SCOPED_TRACE((c.where + u", "_s + QKeySequence(key).toString()).toStdString());
            afresh();
            QWidget* target = c.keysOn(*this);
            if (!target) {
                ADD_FAILURE() << "no such button";
                continue;
            }
            QApplication::setActiveWindow(m_root.get());
            if (!target->hasFocus())
                target->setFocus(Qt::TabFocusReason);
            Typist::settle();
            const qsizetype before = c.count(*this);
            bouncing(key);
            EXPECT_EQ(c.count(*this), before + c.more);
            EXPECT_EQ(sheetShown(), nullptr);
            Typist::closePopups();
        }
    }
}
