#pragma once

#include "Quorix/MessageError.h"

// Why an update could not be downloaded or installed, in the words the user sees.
class UpdateError : public MessageError {
public:
    using MessageError::MessageError;
};
