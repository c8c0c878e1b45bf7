#include "Support/OnDemandLibrary.h"
#include "PDFCanvas/HeifDecoder/HeifDecoder.h"
#include "Receipts/TextEngine/TextEngine.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Each function the core looks up is found in the library the build put beside the program; a
// library or function that is not there gives nothing rather than ending the program.
TEST(OnDemandLibrary, FindsTheFunctionsTheCoreLooksUpAndNothingElse)
{
    const struct {
        const char* library;
        const char* function;
        bool found;
    } cases[] = {
        { TextEngine::library, TextEngine::recogniseName, true },
        { HeifDecoder::library, HeifDecoder::isHeifName, true },
        { HeifDecoder::library, HeifDecoder::loadName, true },
        { TextEngine::library, "noSuchFunction", false },
        { HeifDecoder::library, TextEngine::recogniseName, false },
        { "libvorra-nothing.so", "vorraRecogniseLines", false },
    };
    for (const auto& c : cases) {
        // Asked twice: the second answer comes from the library kept loaded.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(OnDemandLibrary::function(QString::fromLatin1(c.library), c.function) != nullptr, c.found)
                << c.library << " " << c.function;
        }
    }
}
