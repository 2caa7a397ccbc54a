#include <cstring>

#include "errors/system_message.h"

std::string SystemMessage(int code) { return std::strerror(code); }
