#pragma once

#include <QString>
#include <simdjson.h>

// What is wrong with a JSON text that the parser refused, in words a user can act on.
QString jsonProblemText(simdjson::error_code error);
