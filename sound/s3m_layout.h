// An S3M file's layout checked against its real size before the player sees it: the counts
// its header claims, the pointers to its instruments and patterns, and its sample data.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The most orders, instruments and patterns a module may claim (the trackers that write S3M
// keep far below).
inline constexpr unsigned S3mMaxOrders = 256, S3mMaxInstruments = 256, S3mMaxPatterns = 256;

struct S3mLayout {
    std::string Error;   // why the file cannot be played; empty when it can
    std::string Missing; // what sample data the file lacks (it plays without); empty if none
};

// Checks Bytes as an S3M module: the signature, counts within the limits, the order list and
// pointer tables, every instrument header and pattern inside the file. Sample data that runs
// past the end is not an error (the player plays what is there) but is described in Missing.
S3mLayout CheckS3mLayout(std::span<const uint8_t> bytes);
