#pragma once

#include "AppModel.h"

// What the document, client and statement actions keep between calls.
struct DocumentState { };
