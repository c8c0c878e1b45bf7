#pragma once

#include <QByteArray>

#include <functional>

class QPrinter;
class QWidget;

// Printing a document's PDF: one print job of every page, each scaled to fit the paper and turned
// when its shape suits the paper better that way, with the print settings the application keeps
// from one print to the next.
namespace DocPrinting {

// Asks where and how to print (the desktop's print dialog, window-modal over `parent`, waited
// for); true to print. Tests put in one that prints to a PDF file.
using Ask = std::function<bool(QPrinter& printer, QWidget* parent)>;
Ask& ask();

// The printer whose settings every print shares.
QPrinter& sharedPrinter();

// Draws the pages of the PDF on the printer; false, with nothing printed, when the bytes are not a
// readable PDF or the printer cannot be drawn on.
bool printPages(const QByteArray& pdf, QPrinter& printer);

// Asks, then prints. Nothing is reported: bytes that are not a PDF and a cancelled dialog end it
// quietly.
void print(const QByteArray& pdf, QWidget* parent);

} // namespace DocPrinting
