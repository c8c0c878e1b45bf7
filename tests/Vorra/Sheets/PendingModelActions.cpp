// The model actions the sheets call that the application model does not have yet. They do
// nothing here, so the widget tests link; each goes as soon as the model's own lands.
#include "AppModel.h"

void AppModel::openSample() { }
