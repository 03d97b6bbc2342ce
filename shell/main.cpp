// Quindle: a five-dice category game for one to eight players on a 320 x 240 handheld.
#include "shell/program.h"

int main(int, char**) { return runProgram(); }
