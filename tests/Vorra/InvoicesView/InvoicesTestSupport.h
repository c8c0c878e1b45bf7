#pragma once

#include "Vorra/WidgetTesting.h"
#include "support/ChildByName.h"

#include "AppModel/AppModel.h"
#include "AppModel/DocumentActions.h"
#include "Books/Lifecycle.h"
#include "Books/Payments.h"
#include "InvoicesView/DocDetail.h"
#include "InvoicesView/DocHeader.h"
#include "InvoicesView/DocList.h"
#include "InvoicesView/InvoicesView.h"
#include "InvoicesView/LinesEditor.h"
#include "support/BooksBuilder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// A model over a temporary folder with time driven by hand, holding the books of a Karnataka
// business (GSTIN state 29) with clients in Karnataka, Maharashtra, Chandigarh (a territory with
// UTGST) and the United Kingdom, a catalogue item, and hooks that answer without dialogs.
class InvoicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_scheduler = std::make_shared<ManualScheduler>();
        m_model = std::make_unique<AppModel>(m_temp.filePath(u"Library"_s), m_scheduler);
        Library library
            = BooksBuilder()
                  .email(u"hello@kaveri.example"_s)
                  .lutReference(u"AD290525000001X"_s)
                  .client({ .name = u"Nandi Foods"_s, .stateCode = u"29"_s, .email = u"accounts@nandi.example"_s })
                  .client({ .name = u"Acme Traders"_s, .stateCode = u"27"_s, .dueDays = 30 })
                  .client({ .name = u"Sukhna Labs"_s, .stateCode = u"04"_s })
                  .client({ .name = u"Harbour Ltd"_s, .country = u"GB"_s, .currency = u"GBP"_s })
                  .build();
        CatalogItem design(u"Logo design"_s);
        design.hsn = u"998391"_s;
        design.priceMinor = 25'000'00;
        design.taxBP = 1800;
        library.items = { design };
        library.rates = { FXRate { u"GBP"_s, 105'500'000, Day(2025, 6, 1) } };
        m_model->books().setLib(library);
        m_model->confirm = [](const Question&) { return true; };
        m_model->mailer = [](const Reminder::Draft&, const std::optional<QString>&) { return MailOutcome::taken(); };
        m_model->reveal = [this](const QString& path) { m_revealed.append(path); };
    }

    void TearDown() override { m_window.reset(); }

    AppModel& model() { return *m_model; }
    const Client& client(int index) const { return m_model->books().lib().clients.at(index); }

    // A draft of the kind for the client, holding the lines given.
    Document draft(DocKind kind, std::optional<int> clientIndex, const QList<Line>& lines)
    {
        Document document = DocumentActions::newDocument(
            *m_model, kind, clientIndex ? std::optional<QUuid>(client(*clientIndex).id) : std::nullopt);
        document = *m_model->books().lib().document(document.id);
        document.lines = lines;
        DocumentActions::update(*m_model, document);
        return *m_model->books().lib().document(document.id);
    }

    // An issued invoice of the client dated `issued`, due `dueDays` later.
    Document issuedInvoice(int clientIndex, const QList<Line>& lines, const Day& issued, qint64 dueDays = 15)
    {
        Document document = draft(DocKind::invoice, clientIndex, lines);
        document.issueDate = issued;
        document.dueDate = issued.addingDays(dueDays);
        DocumentActions::update(*m_model, document);
        DocumentActions::issue(*m_model, document.id);
        return *m_model->books().lib().document(document.id);
    }

    static Line line(const QString& name, qint64 price, qint64 taxBP = 1800, qint64 qtyMilli = 1000)
    {
        return Line(name, qtyMilli, price, taxBP);
    }

    // The screen in a window of the main window's size less the rail, shown and brought up to date.
    InvoicesView& openScreen(Theme::Appearance appearance = Theme::Appearance::light, QSize size = { 1124, 820 })
    {
        m_window = std::make_unique<TestWindow>(appearance);
        m_window->layout()->setContentsMargins(0, 0, 0, 0);
        m_screen = m_window->add(new InvoicesView(*m_model));
        m_window->resize(size);
        m_window->open();
        settle();
        return *m_screen;
    }

    // Runs the queued refreshes and layouts.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        if (m_screen)
            m_screen->refreshNow();
        QApplication::processEvents();
    }

    // The document's pane shown, or null while the empty state shows.
    DocDetail* pane() const { return childOrNull<DocDetail>(m_screen, QStringLiteral("docDetail")); }
    DocHeader* docHeader() const { return child<DocHeader>(pane(), u"docHeader"_s); }
    LinesEditor* draftLines() const { return child<LinesEditor>(pane(), u"linesEditor"_s); }

    QTemporaryDir m_temp;
    std::shared_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<TestWindow> m_window;
    InvoicesView* m_screen = nullptr;
    QStringList m_revealed;
};
