// The farewell text on the console.
#pragma once

#include <ostream>

// Prints the farewell text, with its eleven dots 200 ms apart.
void ShowExitText(std::ostream& out);
