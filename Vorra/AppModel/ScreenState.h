/*
 * Declares one object that holds what the window shows, so that views share it instead of passing
 * it among themselves. Each value is a private field with a getter, a setter and a change signal,
 * tied together as a Qt property, and a view reads the getter, calls the setter and listens to the
 * signal. Nothing here writes to the books.
 */
#pragma once

#include "Screen.h"
#include "Sheet.h"

#include "Models/Enumerations.h"
#include "Money/Day.h"
#include "Reports/IncomeBasis.h"

#include <QObject>
#include <QString>

#include <optional>

// A forward declaration is enough, since of() only takes the model by reference; this spares users
// of the header the whole model.
class AppModel;

// What the window shows besides the books, shared by more than one view: the screen, the sheet over
// it, each screen's kind, filter, search and tab, the report's year and basis, and the receipt files
// being read now.
class ScreenState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(Screen screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(DocKind docKind READ docKind WRITE setDocKind NOTIFY docKindChanged)
    Q_PROPERTY(DocFilter docFilter READ docFilter WRITE setDocFilter NOTIFY docFilterChanged)
    Q_PROPERTY(ExpenseFilter expenseFilter READ expenseFilter WRITE setExpenseFilter NOTIFY expenseFilterChanged)
    Q_PROPERTY(QString expenseSearch READ expenseSearch WRITE setExpenseSearch NOTIFY expenseSearchChanged)
    Q_PROPERTY(QString docSearch READ docSearch WRITE setDocSearch NOTIFY docSearchChanged)
    Q_PROPERTY(std::optional<Sheet> sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
    Q_PROPERTY(int scanning READ scanning WRITE setScanning NOTIFY scanningChanged)
    Q_PROPERTY(bool dropTargeted READ dropTargeted WRITE setDropTargeted NOTIFY dropTargetedChanged)
    Q_PROPERTY(bool showPreview READ showPreview WRITE setShowPreview NOTIFY showPreviewChanged)
    Q_PROPERTY(BankFilter bankFilter READ bankFilter WRITE setBankFilter NOTIFY bankFilterChanged)
    Q_PROPERTY(ClientsTab clientsTab READ clientsTab WRITE setClientsTab NOTIFY clientsTabChanged)
    Q_PROPERTY(ReportTab reportTab READ reportTab WRITE setReportTab NOTIFY reportTabChanged)
    Q_PROPERTY(FinancialYear reportFY READ reportFY WRITE setReportFY NOTIFY reportFYChanged)
    Q_PROPERTY(IncomeBasis reportBasis READ reportBasis WRITE setReportBasis NOTIFY reportBasisChanged)
    Q_PROPERTY(std::optional<QString> lastBundle READ lastBundle WRITE setLastBundle NOTIFY lastBundleChanged)

public:
    ScreenState();

    // The screen state of the model, for a file that reads it without the rest of the model.
    static ScreenState& of(AppModel& model);
    // The constant model gives constant state: code that may only read the books cannot call the
    // setters through it.
    static const ScreenState& of(const AppModel& model);

    Screen screen() const { return m_screen; }
    // Names the screen alone: a sheet that is open stays unless setSheet() is called too, as
    // opening the sample books does.
    void setScreen(Screen screen);
    DocKind docKind() const { return m_docKind; }
    void setDocKind(DocKind kind);
    DocFilter docFilter() const { return m_docFilter; }
    void setDocFilter(DocFilter filter);
    ExpenseFilter expenseFilter() const { return m_expenseFilter; }
    void setExpenseFilter(ExpenseFilter filter);
    // A reference to the field itself, so it shows later changes; copy it to keep the text as it
    // was.
    const QString& expenseSearch() const { return m_expenseSearch; }
    void setExpenseSearch(const QString& text);
    const QString& docSearch() const { return m_docSearch; }
    void setDocSearch(const QString& text);
    // Also a reference to the field: a caller that goes on using the old sheet after setSheet()
    // must copy it first. Check that it holds a sheet before reading it.
    const std::optional<Sheet>& sheet() const { return m_sheet; }
    // Pass nullopt to close the sheet.
    void setSheet(std::optional<Sheet> sheet);
    // The receipt files being read now: the receipt reads count themselves in and out.
    int scanning() const { return m_scanning; }
    void setScanning(int count);
    bool dropTargeted() const { return m_dropTargeted; }
    void setDropTargeted(bool targeted);
    bool showPreview() const { return m_showPreview; }
    void setShowPreview(bool show);
    BankFilter bankFilter() const { return m_bankFilter; }
    void setBankFilter(BankFilter filter);
    ClientsTab clientsTab() const { return m_clientsTab; }
    void setClientsTab(ClientsTab tab);
    ReportTab reportTab() const { return m_reportTab; }
    void setReportTab(ReportTab tab);
    const FinancialYear& reportFY() const { return m_reportFY; }
    // Replaces the year taken from today's date at the start; no setter moves it on by itself when
    // a new year begins.
    void setReportFY(const FinancialYear& year);
    IncomeBasis reportBasis() const { return m_reportBasis; }
    void setReportBasis(IncomeBasis basis);
    const std::optional<QString>& lastBundle() const { return m_lastBundle; }
    void setLastBundle(std::optional<QString> path);

signals:
    // The signals carry no value, so a slot reads the getter for the new one. Each must keep the
    // name its Q_PROPERTY gives after NOTIFY.
    void screenChanged();
    void docKindChanged();
    void docFilterChanged();
    void expenseFilterChanged();
    void expenseSearchChanged();
    void docSearchChanged();
    void sheetChanged();
    void scanningChanged();
    void dropTargetedChanged();
    void showPreviewChanged();
    void bankFilterChanged();
    void clientsTabChanged();
    void reportTabChanged();
    void reportFYChanged();
    void reportBasisChanged();
    void lastBundleChanged();

private:
    // These defaults are what a new window state shows; none of them is read from disk here.
    Screen m_screen = Screen::vorra;
    DocKind m_docKind = DocKind::invoice;
    DocFilter m_docFilter = DocFilter::all;
    ExpenseFilter m_expenseFilter = ExpenseFilter::all;
    // Each list has a search text of its own, so a search typed for expenses does not filter the
    // documents.
    QString m_expenseSearch;
    QString m_docSearch;
    // Empty while no sheet is open. Sheets do not stack: setting another replaces this one.
    std::optional<Sheet> m_sheet;
    // A count and not a flag, because several files can be read at once; 0 means that none is.
    int m_scanning = 0;
    bool m_dropTargeted = false;
    bool m_showPreview = true;
    // Starts with the lines still to be matched, unlike the expense and document filters, which
    // start with all.
    BankFilter m_bankFilter = BankFilter::toMatch;
    ClientsTab m_clientsTab = ClientsTab::clients;
    ReportTab m_reportTab = ReportTab::profitAndLoss;
    // Has no default here because the constructor works it out from today's date.
    FinancialYear m_reportFY;
    IncomeBasis m_reportBasis = IncomeBasis::accrual;
    // Empty until a path is set, so a reader must allow for there being none.
    std::optional<QString> m_lastBundle;
};
