// The window's icon: the program's own, drawn by the content generator and embedded at build
// time, so that a window shows it wherever the program is run from.
#pragma once

#include "platform/shared/rgb_image.h"

// The icon as red, green, blue and opacity; an empty picture if it cannot be decoded.
RgbImage WindowIcon();
