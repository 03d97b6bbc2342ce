// The advisor's table, read once and held: 1.5 MB the handheld should not read twice. It is read the
// first time something needs it, at the latest as a run's first game starts, whoever plays: the
// review values every person's choice as it is made, and the computers choose from it.
#include "game/advisor_cache.h"

#include <cstdio>

#include "game/engine/advisor_table.h"
#include "shell/data_file.h"

Uint16 advisorTable[TURN_START_COUNT];
Uint8 advisorTableState = TABLE_NOT_READ;

namespace {

constexpr const char* NO_ADVICE = "the A button gives no advice";

}  // namespace

TurnStart turnStartOf(const ScoreCard& card)
{
    TurnStart start{0, 0, false};
    int upperSum = 0;
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        if (categoryRecorded(card, category)) {
            start.recorded = static_cast<std::uint16_t>(start.recorded | recordedBit(category));
        }
    }
    for (Uint8 score : card.upperScores) upperSum += score;
    start.upperSum = static_cast<std::uint8_t>(upperSum < UPPER_BONUS_THRESHOLD ? upperSum : UPPER_BONUS_THRESHOLD);
    start.quindleHolds50 = categoryRecorded(card, CATEGORY_QUINDLE) && card.quindleScore >= QUINDLE_SCORE;
    return start;
}

bool advisorTableReady()
{
    if (advisorTableState == TABLE_NOT_READ) {
        advisorTableState = TABLE_REFUSED;
        std::FILE* file = openDataFile(ADVISOR_TABLE_PATH, WhenMissing::SAY_SO, NO_ADVICE);
        if (file != nullptr) {
            const char* refusal = readAdvisorTableFrom(file, RuleSet::QUINDLE, advisorTable);
            std::fclose(file);
            if (refusal != nullptr) {
                std::fprintf(stderr, "quindle: %s %s; %s\n", ADVISOR_TABLE_PATH, refusal, NO_ADVICE);
            } else {
                advisorTableState = TABLE_READ;
            }
        }
    }
    return advisorTableState == TABLE_READ;
}
