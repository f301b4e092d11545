// The program's icon for menus and launchers, drawn in the look of the show's title card.
#pragma once

#include "platform/capture/png_file.h"

namespace content {
// The icon at Size x Size pixels with its opacity: a gold bevelled T, as in the title, glowing
// over the title card's deep blue haze inside a rounded square with a chrome rim.
RgbImage DrawAppIcon(int size);
} // namespace content
