#include "app/manual_place.h"

// The download holds it beside hueforge.exe (make dist-windows).
const char* const kWhereTheManualIs = "hueforge.html, beside hueforge.exe";
