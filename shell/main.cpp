// Quindle: a five-dice category game for one to eight players on a 320 x 240 handheld.
#include "shell/command_line.h"
#include "shell/program.h"

int main(int argc, char** argv)
{
    const int status = handleCommandLine(argc, argv);
    return status == PLAY_THE_GAME ? runProgram() : status;
}
