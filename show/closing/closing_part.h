// The closing part of the show, on "fasttree.s3m": the credits on the 640 x 480 screen.
#pragma once

// Runs the closing part; on return the display is in text mode, the Pages are released and
// the sound system is closed.
void ClosingPart();
