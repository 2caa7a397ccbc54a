// The presenter.
#include "textscreen/presenter.h"
