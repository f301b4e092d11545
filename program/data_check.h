// The data files the show opens, in the order it first opens them, and a check of them all:
// a recording of the whole show meets a damaged file before its first frame, not minutes in.
#pragma once

#include <cstdint>
#include <span>

// How the show loads a data file.
enum class DataFileKind {
    Picture,       // a 320 x 200 picture (LoadPicture)
    WidePicture,   // a picture up to 640 x 200 over two pages (LoadWidePicture)
    ScreenPicture, // a picture on the 640 x 480 screen (LoadVesaPicture)
    Font,
    Object,
    Module,
};

struct ShowDataFile {
    const char* Name;
    DataFileKind Kind;
    uint8_t PaletteLast = 0; // a screen picture: the last palette entry the show reads
};

// Every data file the show opens but trox.cfg, each once, in the order the show opens them.
std::span<const ShowDataFile> ShowDataFiles();

// Reads and checks every data file as its loader will, in the show's order: the first one that
// fails ends the run with the error the show would meet there (RunError or SoundError, its
// second line naming the file). Nothing is kept or drawn, and nothing is said about a file that
// loads with a warning (the show says that when it loads it).
void CheckShowData();
