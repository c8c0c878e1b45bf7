/*
 * Types a GSTIN into the settings key by key and checks that each partial text makes exactly one
 * revision of the books, with state code and PAN taken from the finished number.
 */
#include "ModelTestSupport.h"

#include "AppModel/SettingsActions.h"

using namespace Qt::Literals::StringLiterals;

TEST_F(ModelTest, TypingAGSTINWritesTheBooksOncePerKeystroke)
{
    // Starts with another state, so the final 29 must come from the GSTIN.
    m_model->books().changeLib([](Library& library) { library.business.stateCode = u"07"_s; });
    const QString gstin = u"29AAAAA0000A1ZY"_s;
    QString typed;
    for (const QChar key : gstin) {
        typed += key;
        const quint64 revision = m_model->books().revision();
        SettingsActions::setBusinessGSTIN(*m_model, typed);
        EXPECT_EQ(m_model->books().revision(), revision + 1) << typed.toStdString();
    }
    const Business& business = m_model->books().lib().business;
    EXPECT_EQ(business.taxID, gstin);
    EXPECT_EQ(business.stateCode, u"29"_s);
    // The ten characters after the state code.
    EXPECT_EQ(business.pan, u"AAAAA0000A"_s);
}
