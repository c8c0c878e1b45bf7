// Leak reports the sanitizer build must not fail on, because they are not leaks of ours:
// - fontconfig keeps its configuration and font patterns for the life of the process in a form the
//   leak checker cannot follow (it reports them whenever Pango, cairo or QtPdf look up a font);
// - QtPdf 6.4 does not free its loading state when a document fails to open, nor the page it loads
//   to read the text of a page that holds none;
// - the HEVC encoder, used only to make a test picture, keeps a buffer for the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QPdfDocumentPrivate::initiateAsyncLoadWithTotalSizeKnown\n"
           "leak:QPdfDocument::getAllText\n"
           "leak:libx265.so\n";
}
