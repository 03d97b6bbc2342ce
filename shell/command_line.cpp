// The command line: help, version, and choosing the music folder, all without starting SDL.
#include "shell/command_line.h"

#include <cstdio>
#include <cstring>

#include "music/music_folder_choice.h"

#ifndef QUINDLE_VERSION
// Used only when the build defines no version; it must stay a string literal or other C string,
// since --version prints it with %s.
#define QUINDLE_VERSION "0.2"
#endif

namespace {

constexpr const char* USAGE =
    "Usage: quindle [--music DIR | --help | --version]\n"
    "\n"
    "A five-dice category game for one to eight players.\n"
    "\n"
    "  --music DIR  play the music found in DIR and its folders (.mp3, .ogg, .mod): the folder\n"
    "               is stored in quindle/mediasettings.dat and the next start scans it, with\n"
    "               the music on (quit the game first)\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Without arguments the game starts. It plays with the keyboard, the mouse or a gamepad.\n";

// Hands back the exit status for bad arguments, so a caller can report and return in one
// statement.
int usageMistake(const char* what, const char* argument)
{
    std::fprintf(stderr, "quindle: %s '%s'\nTry 'quindle --help' for more information.\n", what, argument);
    return 2;
}

}  // namespace

int handleCommandLine(int argc, const char* const* argv)
{
    // Also covers an argc of 0, so argv[1] below is always there to read.
    if (argc <= 1) {
        return PLAY_THE_GAME;
    }
    const char* first = argv[1];
    const bool help = std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0;
    const bool version = std::strcmp(first, "--version") == 0;
    // Tested before either answer is printed: "--help x" writes only the complaint about x and
    // returns 2.
    if ((help || version) && argc > 2) {
        return usageMistake("unexpected argument", argv[2]);
    }
    if (help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (version) {
        std::printf("quindle %s\n", QUINDLE_VERSION);
        return 0;
    }
    const char* folder = nullptr;
    // Index of the last argument consumed: 2 for "--music DIR", 1 for "--music=DIR". With "--music
    // a b", argc is 4, above 3, so argv[3], "b", is reported.
    int used = 1;
    if (std::strcmp(first, "--music") == 0) {
        if (argc < 3) {
            return usageMistake("a folder must follow", first);
        }
        folder = argv[2];
        used = 2;
    } else if (std::strncmp(first, "--music=", 8) == 0) {
        folder = first + 8;
    } else {
        return usageMistake("unknown option", first);
    }
    if (argc > used + 1) {
        return usageMistake("unexpected argument", argv[used + 1]);
    }
    // Catches both "--music=" and an empty argument after --music.
    if (folder[0] == '\0') {
        return usageMistake("a folder must follow", "--music");
    }
    // Returned unchanged as the exit status, so it must differ from PLAY_THE_GAME.
    return chooseMusicFolder(folder);
}
