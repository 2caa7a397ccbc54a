#pragma once
// The presenter: what the terminal must be sent to show the in-memory screen.
