// The ffmpeg program, fed through pipes: video on its standard input, audio on its file
// descriptor 3, its standard error read for the reason it gives when it fails. Both inputs are
// written as ffmpeg reads them (poll), so that neither can stall the other.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The path of Program on the PATH (or Program itself when it names a file), empty when there
// is no such executable.
std::string FindProgram(const std::string& program);

class FfmpegPipe {
  public:
    FfmpegPipe() = default;
    FfmpegPipe(const FfmpegPipe&) = delete;
    FfmpegPipe& operator=(const FfmpegPipe&) = delete;
    // A process still running is stopped (as Abandon).
    ~FfmpegPipe();

    // Starts Program with Arguments (without the program name), in a process group of its
    // own so that a Ctrl+C meant for the show reaches it only through the show. False with
    // Error set when it cannot start.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               std::string& error);
    // Hands over one frame's video and audio. Both may wait in memory for ffmpeg to read them
    // (it reads one input at a time while it starts, and the other stalls); past a few frames
    // of either this waits for ffmpeg. False with Error set when ffmpeg has stopped reading
    // (it ended, failed or was killed); a signal that asks the show to end is raised while
    // waiting.
    bool Write(std::span<const uint8_t> video, std::span<const uint8_t> audio, std::string& error);
    // Ends both inputs and waits for ffmpeg to finish the file. False with Error set when it
    // did not end well.
    bool Finish(std::string& error);
    // Stops ffmpeg at once and waits for it (the show ended early).
    void Abandon();

  private:
    // Bytes waiting to be written into one pipe, oldest first.
    struct Waiting {
        std::vector<uint8_t> Bytes;
        size_t Sent = 0;
        size_t Size() const { return Bytes.size() - Sent; }
        void Append(std::span<const uint8_t> more);
        // Writes what Fd takes now; false when its reader has gone.
        bool WriteTo(int fd);
    };

    // Waits (or only looks, without Wait) until something can be written or read, then does
    // it. False when an input is closed on the other side.
    bool Pump(bool wait);
    void ReadErrors();
    // What went wrong, from how ffmpeg ended and what it said last.
    std::string Failure();
    void CloseInputs();

    pid_t Pid = -1;
    int Status = 0; // as waitpid gives it, once reaped
    int Video = -1, Audio = -1, Errors = -1;
    Waiting VideoWaiting, AudioWaiting;
    std::string ErrorText; // the end of what ffmpeg wrote on its standard error
};
