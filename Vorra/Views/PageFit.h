#pragma once

class QScrollArea;

// Keeps the page of a scroll area that sizes its page to the view (widgetResizable) as wide as the
// view whenever the page's content changes, not only when the view is resized. Qt fits the page
// to the view on the view's own resizes alone, so a page that once needed more width (before a
// refresh filled it, or before a row learnt to wrap) stays that wide and its right side is cut
// off, out of reach. Call it once the area holds its page.
void fitPageToView(QScrollArea* area);
