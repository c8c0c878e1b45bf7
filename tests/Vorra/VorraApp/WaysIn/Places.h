#pragma once

// The places whose boxes the ways in are tried in: the key census's editors and sheets, each with
// what its record button records, the payment sheet as a person opens it from its button, and each
// page of the settings; and how the person finds a box among a place's.

#include "OtherWays.h"

namespace {

namespace WaysIn {

QList<WaysInAtRandom::Where> WaysInAtRandom::places()
{
    QList<Where> where;
    for (const ExpenseKind kind : allCases<ExpenseKind>())
        where.append(Where { CensusPlaces::expenseOpen(kind) });
    for (const DocKind kind : allCases<DocKind>())
        where.append(Where { CensusPlaces::documentOpen(kind, DocState::draft), false, Records::issue });
    for (const ClientsTab tab : ClientsTabs::all())
        where.append(Where { CensusPlaces::clientsTab(tab) });
    for (const Sheet::Kind kind : SheetKinds::all()) {
        const Records records = recordsOf(kind);
        // A sheet whose boxes edit the books in place is opened again as an editor is.
        if (records == Records::inPlace)
            where.append(Where { CensusPlaces::sheetOf(kind), false, records, onlyTheRates });
        else
            where.append(Where { CensusPlaces::sheetOf(kind), true, records });
    }
    where.append(Where { paymentFromItsButton(false), true, Records::payment });
    where.append(Where { paymentFromItsButton(true), true, Records::payment });
    const int pages = SettingsWindow(model(), SettingsWindow::Updates {}).count();
    for (int page = 0; page < pages; ++page)
        where.append(Where { { u"the settings, page "_s + QString::number(page + 1),
            [page](KeyCensus& t) { return t.openSettings(page); } } });
    return where;
}

// The payment sheet as a person opens it: the keyboard on an issued invoice's "Record Payment"
// button, and Return, or Return held until the desktop repeats it, the repeats reaching the program
// as a busy machine hands them on (the sheet opens once, and its Record takes none of them).
KeyCensus::Place WaysInAtRandom::paymentFromItsButton(bool held)
{
    const QString name = held ? u"the sheet Record Payment, opened by Return held on its button"_s
                              : u"the sheet Record Payment, opened by Return on its button"_s;
    return { name, [held](KeyCensus& t) -> QWidget* {
                std::optional<QUuid> owing;
                for (const Document& d : t.lib().documents) {
                    if (!owing && d.kind == DocKind::invoice && d.state == DocState::issued && d.currency == u"INR"_s
                        && balance(t.lib(), d) > 0)
                        owing = d.id;
                }
                if (!owing)
                    return t.cannot(u"no invoice in rupees is owed"_s);
                t.model().screenState().setDocKind(DocKind::invoice);
                t.model().screenState().setDocFilter(DocFilter::all);
                t.model().selection().setSelectedDoc(owing);
                t.goTo(Screen::invoices);
                QAbstractButton* button = nullptr;
                for (QAbstractButton* b : t.window()->findChildren<QAbstractButton*>()) {
                    if (b->isVisible() && b->isEnabled() && b->text().remove(u'&') == u"Record Payment"_s)
                        button = b;
                }
                if (!button)
                    return t.cannot(u"the invoice shows no Record Payment button"_s);
                button->setFocus(Qt::TabFocusReason);
                const Library before = t.lib();
                int opened = 0;
                const QMetaObject::Connection counting
                    = QObject::connect(&t.model().screenState(), &ScreenState::sheetChanged, [&t, &opened] {
                          if (t.model().screenState().sheet())
                              ++opened;
                      });
                if (held)
                    holdKey(Qt::Key_Return, 900, Repeats::unmarked);
                else
                    Typist::press(Qt::Key_Return, kFreshMs);
                KeyCensus::finish();
                QObject::disconnect(counting);
                if (!(t.lib() == before))
                    return t.cannot(
                        u"Return on Record Payment changed the books: "_s + Census::changeOf(before, t.lib()).said());
                if (opened != 1)
                    return t.cannot(u"Return on Record Payment opened "_s + QString::number(opened) + u" sheets"_s);
                QWidget* sheet = t.sheetShown();
                return sheet ? sheet : t.cannot(u"Return on Record Payment opened no sheet"_s);
            } };
}

QWidget* WaysInAtRandom::scopeOf(QWidget* window) const
{
    if (auto* settings = qobject_cast<SettingsWindow*>(window))
        return settings->page(settings->currentIndex());
    return window;
}

int WaysInAtRandom::indexOf(const QString& key) const
{
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes.at(i).key == key)
            return i;
    }
    return -1;
}

int WaysInAtRandom::focusedBox() const
{
    QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < m_boxes.size(); ++i) {
        const Box& b = m_boxes.at(i);
        if (focus && (focus == b.edit || focus == b.field))
            return i;
    }
    return -1;
}

} // namespace WaysIn

} // namespace
