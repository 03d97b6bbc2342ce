// quindle-advisor play: whole games alone at a computer's level, through the game's die rule and
// scoring and the level's own choices, on rand() seeded as asked (the game's random stream); then
// the mean, its spread, how often the upper bonus and QUINDLE were scored and what a choice cost.
#include "tools/advisor_play.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "game/engine/advisor_table.h"
#include "game/engine/record_text.h"
#include "game/engine/solitaire_game.h"

const char* const PLAY_USAGE =
    "  play easy|good|best [GAMES] [--seed N]\n"
    "      plays GAMES solitaire games (1000 if not given) at that computer level, through the game's\n"
    "      own dice and scoring, on the random numbers of seed N (1 if not given), and prints their\n"
    "      mean, standard deviation, how often the upper bonus and QUINDLE were scored, and the mean\n"
    "      cost of a decision against the best move; on a terminal, how far it has come meanwhile\n";

namespace {

constexpr long long DEFAULT_GAMES = 1000;
constexpr long long MOST_GAMES = 100000000;
constexpr long long MOST_SEED = 4294967295;  // rand()'s seed is an unsigned int

std::int32_t randomBelow(std::int32_t n) { return std::rand() % n; }

struct Level {
    const char* name;
    ComputerLevel level;
};

constexpr Level LEVELS[] = {
    {"easy", ComputerLevel::EASY},
    {"good", ComputerLevel::GOOD},
    {"best", ComputerLevel::BEST},
};

// A level by its name in any case: the game's setup shows EASY, GOOD and BEST.
const Level* levelNamed(std::string_view name)
{
    for (const Level& known : LEVELS) {
        if (isNamed(name, known.name)) {
            return &known;
        }
    }
    return nullptr;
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

// A line on the terminal, rewritten in place while games are played: nothing at all when standard
// error is not a terminal (a log, a pipe), where such lines would only be clutter.
struct Progress {
    bool shown = isatty(STDERR_FILENO) == 1;
    int width = 0;  // of the widest line shown: what a new line and the clearing cover
    std::chrono::steady_clock::time_point due{};
};

void showProgress(Progress& progress, const char* text)
{
    if (!progress.shown) {
        return;
    }
    const int width = static_cast<int>(std::strlen(text));
    std::fprintf(stderr, "\r%s%*s", text, progress.width > width ? progress.width - width : 0, "");
    std::fflush(stderr);
    progress.width = progress.width > width ? progress.width : width;
}

// Every quarter of a second at most: a terminal is slower than a game.
void showGamesPlayed(Progress& progress, const char* levelName, long long played, long long games)
{
    const auto now = std::chrono::steady_clock::now();
    if (!progress.shown || now < progress.due) {
        return;
    }
    progress.due = now + std::chrono::milliseconds(250);
    char text[96];
    std::snprintf(text, sizeof text, "%s: %lld of %lld games played (%.0f %%)", levelName, played, games,
                  100.0 * static_cast<double>(played) / static_cast<double>(games));
    showProgress(progress, text);
}

void clearProgress(Progress& progress)
{
    if (progress.shown && progress.width > 0) {
        std::fprintf(stderr, "\r%*s\r", progress.width, "");
        std::fflush(stderr);
    }
}

struct PlayArguments {
    const Level* level = nullptr;
    long long games = DEFAULT_GAMES;
    long long seed = 1;
};

// `LEVEL [GAMES] [--seed N]`, each given at most once; 0, or the status of a usage error reported.
int readArguments(int argc, char** argv, PlayArguments& arguments)
{
    if (argc < 1 || (arguments.level = levelNamed(argv[0])) == nullptr) {
        return usageError("play needs a level: easy, good or best");
    }
    bool gamesGiven = false;
    bool seedGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--seed") {
            if (seedGiven) {
                return usageError("--seed is given twice");
            }
            if (i + 1 >= argc || !parseCount(argv[i + 1], 0, MOST_SEED, &arguments.seed)) {
                return usageError("--seed takes a whole number from 0 to 4294967295");
            }
            seedGiven = true;
            ++i;
        } else if (argument.size() > 1 && argument[0] == '-' && argument[1] == '-') {
            const std::string message = "play has no option " + std::string(argument);
            return usageError(message.c_str());
        } else if (gamesGiven) {
            return usageError("the number of games is given twice");
        } else if (!parseCount(argv[i], 1, MOST_GAMES, &arguments.games)) {
            return usageError("the games are a whole number from 1 to 100000000");
        } else {
            gamesGiven = true;
        }
    }
    return 0;
}

}  // namespace

int playGames(int argc, char** argv)
{
    PlayArguments arguments;
    if (const int status = readArguments(argc, argv, arguments)) {
        return status;
    }
    const char* levelName = arguments.level->name;
    Progress progress;
    char text[96];
    std::snprintf(text, sizeof text, "%s: working out the advisor's table", levelName);
    showProgress(progress, text);
    const std::unique_ptr<std::uint16_t[]> table = std::make_unique<std::uint16_t[]>(TURN_START_COUNT);
    if (!solveAdvisorTable(RuleSet::QUINDLE, table.get())) {
        clearProgress(progress);
        std::fprintf(stderr, "quindle-advisor: a value does not fit the table's 16 bits\n");
        return 1;
    }
    std::srand(static_cast<unsigned int>(arguments.seed));
    Tally tally;
    for (; tally.games < arguments.games; ++tally.games) {
        showGamesPlayed(progress, levelName, tally.games, arguments.games);
        const SolitaireGame game = playSolitaireGame(table.get(), arguments.level->level, randomBelow);
        tally.sum += game.total;
        tally.squares += static_cast<double>(game.total) * game.total;
        tally.upperBonuses += game.upperBonus ? 1 : 0;
        tally.quindles += game.quindle ? 1 : 0;
        tally.decisions += game.decisions;
        tally.cost += static_cast<double>(game.cost) / MOVE_POINT;
    }
    clearProgress(progress);
    report(levelName, arguments.seed, tally);
    return 0;
}
