// The key decoder.
#include "textscreen/key_decoder.h"
