// quindle-advisor play: whole games alone at a computer's level, through the game's die rule and
// scoring and the level's own choices, on rand() seeded as asked (the game's random stream); then
// the mean, its spread, how often the upper bonus and QUINDLE were scored and what a choice cost.
#include "tools/advisor_play.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "game/engine/advisor_table.h"
#include "game/engine/solitaire_game.h"

const char* const PLAY_USAGE =
    "  play easy|good|best [GAMES] [--seed N]\n"
    "      plays GAMES solitaire games (1000 if not given) at that computer level, through the game's\n"
    "      own dice and scoring, on the random numbers of seed N (1 if not given), and prints their\n"
    "      mean, standard deviation, how often the upper bonus and QUINDLE were scored, and the mean\n"
    "      cost of a decision against the best move\n";

namespace {

constexpr long long DEFAULT_GAMES = 1000;
constexpr long long MOST_GAMES = 100000000;
constexpr long long MOST_SEED = 4294967295;  // rand()'s seed is an unsigned int

std::int32_t randomBelow(std::int32_t n) { return std::rand() % n; }

bool parseLevel(std::string_view name, ComputerLevel* level)
{
    constexpr struct {
        std::string_view name;
        ComputerLevel level;
    } LEVELS[] = {{"easy", ComputerLevel::EASY}, {"good", ComputerLevel::GOOD}, {"best", ComputerLevel::BEST}};
    for (const auto& known : LEVELS) {
        if (name == known.name) {
            *level = known.level;
            return true;
        }
    }
    return false;
}

// A whole decimal number from `lowest` to `highest`, nothing else.
bool parseCount(const char* text, long long lowest, long long highest, long long* count)
{
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < lowest || value > highest || text[0] == '+' ||
        text[0] == '-' || text[0] == ' ') {
        return false;
    }
    *count = value;
    return true;
}

int usageError(const char* message)
{
    std::fprintf(stderr, "quindle-advisor: %s (see quindle-advisor --help)\n", message);
    return 2;
}

struct Tally {
    long long games = 0;
    double sum = 0;
    double squares = 0;
    long long upperBonuses = 0;
    long long quindles = 0;
    long long decisions = 0;
    double cost = 0;  // in points
};

void report(const char* levelName, long long seed, const Tally& tally)
{
    const double games = static_cast<double>(tally.games);
    const double mean = tally.sum / games;
    const double variance = tally.games > 1 ? (tally.squares - games * mean * mean) / (games - 1) : 0;
    const double deviation = std::sqrt(variance > 0 ? variance : 0);
    std::printf("%s: %lld games, seed %lld\n", levelName, tally.games, seed);
    std::printf("mean %.2f, standard deviation %.2f (standard error of the mean %.2f)\n", mean, deviation,
                deviation / std::sqrt(games));
    std::printf("upper bonus in %.1f %% of the games, QUINDLE in %.1f %%\n", 100.0 * static_cast<double>(tally.upperBonuses) / games,
                100.0 * static_cast<double>(tally.quindles) / games);
    std::printf("mean cost of a decision %.3f points (%.1f decisions a game)\n",
                tally.cost / static_cast<double>(tally.decisions), static_cast<double>(tally.decisions) / games);
}

}  // namespace

int playGames(int argc, char** argv)
{
    ComputerLevel level{};
    if (argc < 1 || !parseLevel(argv[0], &level)) {
        return usageError("play needs a level: easy, good or best");
    }
    long long games = DEFAULT_GAMES;
    long long seed = 1;
    bool gamesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--seed") {
            if (i + 1 >= argc || !parseCount(argv[i + 1], 0, MOST_SEED, &seed)) {
                return usageError("--seed takes a whole number from 0 to 4294967295");
            }
            ++i;
        } else if (!gamesGiven && parseCount(argv[i], 1, MOST_GAMES, &games)) {
            gamesGiven = true;
        } else {
            return usageError("the games are a whole number from 1 to 100000000, given once");
        }
    }
    const std::unique_ptr<std::uint16_t[]> table = std::make_unique<std::uint16_t[]>(TURN_START_COUNT);
    if (!solveAdvisorTable(RuleSet::QUINDLE, table.get())) {
        std::fprintf(stderr, "quindle-advisor: a value does not fit the table's 16 bits\n");
        return 1;
    }
    std::srand(static_cast<unsigned int>(seed));
    Tally tally;
    for (; tally.games < games; ++tally.games) {
        const SolitaireGame game = playSolitaireGame(table.get(), level, randomBelow);
        tally.sum += game.total;
        tally.squares += static_cast<double>(game.total) * game.total;
        tally.upperBonuses += game.upperBonus ? 1 : 0;
        tally.quindles += game.quindle ? 1 : 0;
        tally.decisions += game.decisions;
        tally.cost += static_cast<double>(game.cost) / MOVE_POINT;
    }
    report(argv[0], seed, tally);
    return 0;
}
