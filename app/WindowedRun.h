#pragma once
#include "app/Options.h"

// Plays in a window until it is closed (or the --screenshot frame is written). Answers the exit code.
int runWindowed(const Options& options);
