// Choosing the platform backend a run of the show uses, from its options: each build of the
// program (the native one, the browser's) defines this once for the backends it has.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "program/options.h"

// Makes the backend Options ask for; nullptr with Error set when it cannot be made.
std::unique_ptr<PlatformBackend> MakeChosenBackend(TroxOptions& options, std::string& error);
