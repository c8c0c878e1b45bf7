#pragma once

#include "ExpenseTestSupport.h"

#include "VorraCore/Receipts/ReceiptPictures.h"

using namespace Qt::Literals::StringLiterals;

// Receipt files dropped on a model whose books are loaded; the receipts are drawn as PDFs with a
// text layer, so that they read quickly.
class IntakeTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        m_model->load();
        m_model->books().changeLib([](Library& lib) { lib.business.stateCode = u"27"_s; });
        // The welcome of new books is not over the window: what comes in may show what it made.
        m_model->screenState().setSheet(std::nullopt);
    }

    QString drop(const QString& name, const QList<ReceiptPictures::Row>& rows) const
    {
        return writeFile(tempPath(u"drops/"_s + name), ReceiptPictures::pdfWithText(rows, 300, 500));
    }
    QString dropBytes(const QString& name, const QByteArray& bytes) const
    {
        return writeFile(tempPath(u"drops/"_s + name), bytes);
    }
    QString filed(const Attachment& attachment) const { return *m_model->books().store().url(attachment); }
};
