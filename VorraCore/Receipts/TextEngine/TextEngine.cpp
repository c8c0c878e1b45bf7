#include "TextEngine.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Long enough for the largest picture we hand over (40 megapixels) on a slow machine.
constexpr int kDeadlineMilliseconds = 120'000;

// The engine spreads each line over OpenMP worker threads that spin while they wait for work. On a
// busy machine those spinning threads starve each other and one receipt takes minutes instead of a
// second; receipts are read one at a time in the background anyway, so recognition stays on the
// calling thread. The OpenMP runtime is looked up rather than linked: it is the engine's own.
void keepRecognitionOnOneThread()
{
    using SetMaxActiveLevels = void (*)(int);
    if (const auto set = reinterpret_cast<SetMaxActiveLevels>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels")))
        set(0);
}

// The engine of this thread, started on first use. Starting it loads the model from disk, which
// takes far longer than reading one receipt, so it stays for the thread's lifetime. Null when its
// model is missing.
tesseract::TessBaseAPI* engine()
{
    thread_local std::unique_ptr<tesseract::TessBaseAPI> instance;
    if (instance)
        return instance.get();
    keepRecognitionOnOneThread();
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // The word lists correct readings towards English words; receipts are mostly names, codes and
    // amounts, which they would "correct" wrongly. They can only be switched off while starting.
    const std::vector<std::string> names = { "load_system_dawg", "load_freq_dawg" };
    const std::vector<std::string> values = { "0", "0" };
    if (api->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0)
        return nullptr;
    // The engine's progress notes would otherwise go to the terminal.
    api->SetVariable("debug_file", "/dev/null");
    // One block of lines, as a receipt is printed. Left to find columns itself, the engine takes the
    // right-aligned amounts of a till receipt for a column of their own and loses the figures before
    // the decimal point ("180.00" read as ".00"); read as one block, each label keeps its amount.
    api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    instance = std::move(api);
    return instance.get();
}

} // namespace

extern "C" __attribute__((visibility("default"))) TextEngine::Outcome vorraRecogniseLines(
    const QImage& picture, QList<TextRecognizer::Run>& runs)
{
    using TextEngine::Outcome;
    tesseract::TessBaseAPI* started = engine();
    if (!started)
        return Outcome::noModel;
    tesseract::TessBaseAPI& api = *started;
    // Results are cleared whatever happens, so the next picture starts clean.
    struct Clearer {
        tesseract::TessBaseAPI& api;
        ~Clearer() { api.Clear(); }
    } clearer { api };
    api.SetImage(picture.constBits(), picture.width(), picture.height(), 1, int(picture.bytesPerLine()));
    tesseract::ETEXT_DESC monitor;
    monitor.set_deadline_msecs(kDeadlineMilliseconds);
    if (api.Recognize(&monitor) != 0 && !monitor.deadline_exceeded())
        return Outcome::failed;

    const double width = picture.width();
    const double height = picture.height();
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it)
        return Outcome::read;
    constexpr auto level = tesseract::RIL_TEXTLINE;
    do {
        if (it->Empty(level))
            continue;
        const std::unique_ptr<char[]> utf8(it->GetUTF8Text(level));
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!utf8 || !it->BoundingBox(level, &left, &top, &right, &bottom))
            continue;
        QString text = QString::fromUtf8(utf8.get());
        // The engine ends every line with a line break of its own.
        while (text.endsWith(u'\n'))
            text.chop(1);
        if (text.isEmpty())
            continue;
        const QRectF box(left / width, 1.0 - bottom / height, (right - left) / width, (bottom - top) / height);
        runs.append({ box, text });
    } while (it->Next(level));
    return Outcome::read;
}
