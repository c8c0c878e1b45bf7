#pragma once

#include "PDFReading/BoundedPDF.h"
#include "PDFReading/ObjectTable.h"

#include <functional>
#include <optional>

// The checks of a PDF on objects read once: the reading makes both on one reading of the file.
namespace BoundedPDF {

// A page as the walk of the page tree meets it: its dictionary (or the reference to it) and the
// resources of the nearest node above it that has them, which it takes when it has none of its own.
struct PageMet {
    PDFObjects::Value page;
    std::optional<PDFObjects::Value> inherited;
};

// Walks the page tree as pageTree() does, telling each page met, as often as it is listed; a page
// told false ends the walk as too complex.
PageTree walkPages(
    PDFObjects::Objects& objects, const TreeBounds& bounds, const std::function<bool(const PageMet&)>& page);

// Both checks; the content is too large also when the objects are beyond their bounds.
struct Checked {
    bool contentTooLarge = false;
    PageTree tree = PageTree::sound;
};
Checked check(PDFObjects::Objects& objects, const TreeBounds& bounds, qint64 largestStream, qint64 largestTotal);

} // namespace BoundedPDF
