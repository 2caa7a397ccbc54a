#include "app/manual_place.h"

const char* const kWhereTheManualIs = "man hueforge";
