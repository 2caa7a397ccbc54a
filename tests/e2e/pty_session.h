#pragma once
// The end-to-end tests drive the program through the pseudo-terminal harness every test folder
// shares.
#include "support/pty_session.h"
