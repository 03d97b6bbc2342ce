// The advisor's table in memory: read from "quindle/advisor.dat" once, the first time something
// needs it (at the latest as a run's first game starts), and kept for the rest of the run; and the
// turn start a score card stands at, by which the table is looked up.
#pragma once

#include <SDL.h>

#include "game/engine/turn_solver.h"
#include "game/game_state.h"

inline constexpr const char* ADVISOR_TABLE_PATH = "quindle/advisor.dat";

enum AdvisorTableState : Uint8 {
    TABLE_NOT_READ = 0,
    TABLE_READ = 1,
    TABLE_REFUSED = 2,
};

extern Uint16 advisorTable[TURN_START_COUNT];  // read from the file when first needed
extern Uint8 advisorTableState;                // AdvisorTableState

// The turn start a card stands at, for the advisor.
TurnStart turnStartOf(const ScoreCard& card);

// Whether the table is in memory, reading it on the first call. A file that cannot be read is
// said so on stderr once and not tried again in this run.
bool advisorTableReady();
