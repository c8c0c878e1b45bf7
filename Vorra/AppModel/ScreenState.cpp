/*
 * Holds the setters of the window's state. Except for the sheet, each hands its field, the new
 * value and the matching change signal to assignAndNotify, so a new setter must name the right
 * pair. The sheet does its own comparison, by id.
 */
#include "ScreenState.h"

#include "StateChange.h"

// Only the report year needs setting here, as it depends on today's date; the other fields start
// from their defaults in the header.
ScreenState::ScreenState()
    : m_reportFY(Day::today().financialYear(4))
{
}

void ScreenState::setScreen(Screen screen)
{
    assignAndNotify(this, m_screen, screen, &ScreenState::screenChanged);
}

void ScreenState::setDocKind(DocKind kind)
{
    assignAndNotify(this, m_docKind, kind, &ScreenState::docKindChanged);
}

void ScreenState::setDocFilter(DocFilter filter)
{
    assignAndNotify(this, m_docFilter, filter, &ScreenState::docFilterChanged);
}

void ScreenState::setExpenseFilter(ExpenseFilter filter)
{
    assignAndNotify(this, m_expenseFilter, filter, &ScreenState::expenseFilterChanged);
}

void ScreenState::setExpenseSearch(const QString& text)
{
    assignAndNotify(this, m_expenseSearch, text, &ScreenState::expenseSearchChanged);
}

void ScreenState::setDocSearch(const QString& text)
{
    assignAndNotify(this, m_docSearch, text, &ScreenState::docSearchChanged);
}

// Two empty sheets count as equal, and one empty against one set as different; the ids are read
// only when both hold a sheet.
void ScreenState::setSheet(std::optional<Sheet> sheet)
{
    // Compared by case and payload, so the same sheet set again is no change.
    if (m_sheet.has_value() == sheet.has_value() && (!sheet || m_sheet->id() == sheet->id()))
        return;
    // Stored before the signal, so that a slot calling sheet() gets the new one. A sheet whose id
    // equals the current one's does not get this far, and the one already held stays.
    m_sheet = std::move(sheet);
    emit sheetChanged();
}

// Takes the new total, not a step: a caller that counts itself in passes scanning() plus one.
void ScreenState::setScanning(int count)
{
    assignAndNotify(this, m_scanning, count, &ScreenState::scanningChanged);
}

void ScreenState::setDropTargeted(bool targeted)
{
    assignAndNotify(this, m_dropTargeted, targeted, &ScreenState::dropTargetedChanged);
}

void ScreenState::setShowPreview(bool show)
{
    assignAndNotify(this, m_showPreview, show, &ScreenState::showPreviewChanged);
}

void ScreenState::setBankFilter(BankFilter filter)
{
    assignAndNotify(this, m_bankFilter, filter, &ScreenState::bankFilterChanged);
}

void ScreenState::setClientsTab(ClientsTab tab)
{
    assignAndNotify(this, m_clientsTab, tab, &ScreenState::clientsTabChanged);
}

void ScreenState::setReportTab(ReportTab tab)
{
    assignAndNotify(this, m_reportTab, tab, &ScreenState::reportTabChanged);
}

void ScreenState::setReportFY(const FinancialYear& year)
{
    assignAndNotify(this, m_reportFY, year, &ScreenState::reportFYChanged);
}

void ScreenState::setReportBasis(IncomeBasis basis)
{
    assignAndNotify(this, m_reportBasis, basis, &ScreenState::reportBasisChanged);
}

// The path arrives by value so that it can be moved on; nullopt clears it.
void ScreenState::setLastBundle(std::optional<QString> path)
{
    assignAndNotify(this, m_lastBundle, std::move(path), &ScreenState::lastBundleChanged);
}
