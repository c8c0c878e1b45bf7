#pragma once

#include <QColor>
#include <QImage>

// A logo drawn on a dark surface. Most logos are pictures on a plain white (or other flat) ground
// made for paper; on a dark surface that ground shows as a pale box around the mark. Where the
// ground is plain (the picture's four corners alike) it is lifted out, from the edges inwards, so
// the mark stands on the surface itself, its soft edges kept. A mark that would all but vanish on the
// surface (dark lettering on white) keeps its ground, as does a picture with no plain ground or with
// a transparent one already.
namespace LogoBackdrop {

QImage onSurface(const QImage& logo, const QColor& surface);

} // namespace LogoBackdrop
