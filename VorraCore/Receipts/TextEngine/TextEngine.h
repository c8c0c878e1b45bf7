#pragma once

#include "Receipts/TextRecognizer.h"

// The recognition engine (Tesseract and Leptonica behind it), in a library of its own that the
// recognizer loads the first time a picture is read (OnDemandLibrary), so that a launch maps none
// of it.
namespace TextEngine {

inline const char* const library = "libvorra-ocr.so";

enum class Outcome : int { read, noModel, failed };

// Reads the lines of an 8-bit grey picture into `runs` with the engine of the calling thread.
using Recognise = Outcome (*)(const QImage& grey, QList<TextRecognizer::Run>& runs);
inline const char* const recogniseName = "vorraRecogniseLines";

} // namespace TextEngine
