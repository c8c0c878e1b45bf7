#include "ModelTestSupport.h"

#include "Models/JSON/FastLibraryReader.h"
#include "support/LargeLibrary.h"

#include <simdjson.h>

#include <cstring>

using namespace ModelTest;

namespace {

// Books whose expenses alone fill more than one of the quick reader's runs.
const Library& booksOfSeveralRuns()
{
    static const Library library = [] {
        LargeLibrarySize size;
        size.years = 2;
        size.expenses = 6'000;
        size.documents = 1'000;
        size.bankLines = 2'000;
        return makeLargeLibrary(size);
    }();
    return library;
}

QByteArray minified(const QByteArray& text)
{
    QByteArray compact(text.size(), Qt::Uninitialized);
    size_t length = 0;
    EXPECT_EQ(simdjson::minify(text.constData(), size_t(text.size()), compact.data(), length), simdjson::SUCCESS);
    compact.truncate(qsizetype(length));
    return compact;
}

} // namespace

// What the writer writes is read by its long lists, in runs side by side: a change of the writer's
// layout that the quick reader no longer finds its way through would otherwise only make every
// launch slower, silently, as the same books still come back from the slower roads.
TEST(FastLibraryReader, ReadsWhatTheWriterWritesInRunsSideBySide)
{
    const Library& library = booksOfSeveralRuns();
    const QByteArray written = LibraryJSON::encode(library);
    const qsizetype expenses = written.indexOf("\n  \"expenses\": [");
    ASSERT_GT(written.indexOf("\n  \"items\": [", expenses) - expenses, qsizetype(RecordCodec::kQuickRunBytes));

    const struct {
        const char* form;
        QByteArray text;
        bool inRuns;
    } cases[] = {
        { "written whole", written, true },
        { "written in parts", LibraryJSON::encodeInParts(library).join(), true },
        // The same JSON laid out otherwise: read, but in one piece.
        { "minified", minified(written), false },
    };
    enum class Read { copied, inPlace, fromFileParts };
    for (const auto& form : cases) {
        for (const Read how : { Read::copied, Read::inPlace, Read::fromFileParts }) {
            SCOPED_TRACE(std::string(form.form)
                + (how == Read::copied         ? ", copied"
                        : how == Read::inPlace ? ", read in place"
                                               : ", read from the file in parts"));
            QByteArray text = form.text;
            text.reserve(text.size() + qsizetype(simdjson::SIMDJSON_PADDING));
            std::optional<RecordCodec::QuickRead> read;
            if (how == Read::fromFileParts) {
                read = RecordCodec::readLibraryFast(
                    0, text.size(), [&text](char* into, qsizetype size, qsizetype offset) {
                        ASSERT_TRUE(offset >= 0 && size > 0 && offset + size <= text.size());
                        std::memcpy(into, text.constData() + offset, size_t(size));
                    });
            } else {
                const simdjson::padded_string_view json(text.constData(), size_t(text.size()), size_t(text.capacity()));
                read = RecordCodec::readLibraryFast(json, how == Read::inPlace ? text.data() : nullptr);
            }
            ASSERT_TRUE(read) << "left to the thorough reader";
            if (form.inRuns) {
                // A run or more for each of the three long lists, and more than one for the expenses.
                EXPECT_GT(read->runs, 3);
            } else {
                EXPECT_EQ(read->runs, 0);
            }
            EXPECT_EQ(read->library, library);
            EXPECT_EQ(text, form.text);
        }
    }
}
