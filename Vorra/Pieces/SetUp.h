#pragma once

// Sets the application up for its widgets: the look (the Fusion style, the same controls on every
// desktop, with check boxes and radio buttons in the theme's colours; the body font; the palette of
// the desktop's appearance, followed from then on) and the accessible interfaces of our widgets.
void setUpApplication();
