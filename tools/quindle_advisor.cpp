// quindle-advisor: the best-move advisor from the command line: the optimal expected score of a
// whole game, the best move for a card and dice, the review of a game's record, the generator of
// "quindle/advisor.dat", the computer's levels measured over many games (advisor_play.cpp), and the
// history of games in figures (advisor_history.cpp).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "game/engine/advice.h"
#include "game/engine/advisor_table.h"
#include "game/engine/record_text.h"
#include "game/engine/turn_solver.h"
#include "tools/advisor_files.h"
#include "tools/advisor_history.h"
#include "tools/advisor_play.h"
#include "tools/advisor_review.h"

namespace {

constexpr const char* USAGE =
    "Usage: quindle-advisor COMMAND\n"
    "The best play of Quindle, solved exactly: every move maximises the player's own expected final\n"
    "score.\n"
    "\n"
    "  expected quindle|standard\n"
    "      the optimal expected score of a whole game from an empty card, under the game's rules or\n"
    "      the common rules (where a five of a kind is a full house only as a joker)\n"
    "  best [--rules quindle|standard] DICE ROLLS_LEFT [BOX=SCORE...]\n"
    "      the best move and its expected final score. DICE: the five faces, as 66512. ROLLS_LEFT:\n"
    "      the rolls still to take after these dice, 0 to 2 (3: before the turn's first roll, when\n"
    "      DICE do not matter). BOX=SCORE: each recorded box with its score, BOX being one of aces\n"
    "      twos threes fours fives sixes 3kind 4kind fullhouse smallstraight largestraight chance\n"
    "      quindle, in any case (quindle holds 0, 50, 150, ...). Example: best 66612 2 sixes=24\n"
    "      quindle=50\n"
    "  review [--table FILE] RECORD|-\n"
    "      every choice of a game's record (quindle/lastgame.txt, or standard input for -) with the\n"
    "      expected points it gave away against the best choice, each seat's totals, the standings,\n"
    "      and each full card's total split: the best play's expected total, less what the choices\n"
    "      gave away, plus what the dice gave. A line is\n"
    "      SEAT, then the words best takes, then -> and keep FACES, keep - or box BOX. Example:\n"
    "      2 66612 2 sixes=24 quindle=50 -> keep 666. The table is advisor.dat beside RECORD\n"
    "      (quindle/advisor.dat for -); a damaged line is reported and skipped (status 1)\n"
    "  generate FILE\n"
    "      writes the game's table of every turn start's expected points still to come (the game\n"
    "      reads it from quindle/advisor.dat), whole to FILE.tmp and then renamed over FILE\n"
    "%s"  // play (advisor_play.cpp)
    "%s"  // history (advisor_history.cpp)
    "  --help\n"
    "      this text\n";

constexpr const char* CATEGORY_LABELS[CATEGORY_COUNT + 1] = {
    nullptr,         "ACES",          "TWOS",           "THREES",         "FOURS",  "FIVES",   "SIXES",
    "3 OF A KIND",   "4 OF A KIND",   "FULL HOUSE",     "SMALL STRAIGHT", "LARGE STRAIGHT", "CHANCE", "QUINDLE",
};

int usageError(const char* message)
{
    std::fprintf(stderr, "quindle-advisor: %s (see quindle-advisor --help)\n", message);
    return 2;
}

bool parseRules(std::string_view name, RuleSet* rules)
{
    if (isNamed(name, "quindle")) {
        *rules = RuleSet::QUINDLE;
    } else if (isNamed(name, "standard")) {
        *rules = RuleSet::STANDARD;
    } else {
        return false;
    }
    return true;
}

// The values of every turn start, about 6 MB: too large for the stack.
std::unique_ptr<double[]> newValues() { return std::make_unique<double[]>(TURN_START_COUNT); }

int expected(std::string_view rulesName)
{
    RuleSet rules{};
    if (!parseRules(rulesName, &rules)) {
        return usageError("the rules are quindle or standard");
    }
    const std::unique_ptr<double[]> values = newValues();
    std::printf("%.6f\n", solveTurnStarts(rules, values.get()));
    return 0;
}

int generate(const char* path)
{
    char problem[FILE_PROBLEM_BYTES];
    if (!canWriteWholeFile(path, problem)) {  // at once, not after a solve of some ten seconds
        std::fprintf(stderr, "quindle-advisor: %s %s\n", path, problem);
        return 1;
    }
    const std::unique_ptr<std::uint16_t[]> table = std::make_unique<std::uint16_t[]>(TURN_START_COUNT);
    if (!solveAdvisorTable(RuleSet::QUINDLE, table.get())) {
        std::fprintf(stderr, "quindle-advisor: a value does not fit the table's 16 bits\n");
        return 1;
    }
    // Through a temporary beside it: the old table stays whole until the new one is.
    if (!writeWholeFile(
            path, [&table](std::FILE* file) { return writeAdvisorTableTo(file, RuleSet::QUINDLE, table.get()); },
            problem)) {
        std::fprintf(stderr, "quindle-advisor: %s %s\n", path, problem);
        return 1;
    }
    return 0;
}

struct Card {
    TurnStart start;
    int total;  // the points on the card, the upper bonus included
};

// The card the BOX=SCORE arguments make, the upper bonus included; false (with a message) at the
// first argument that is not one, or when no game could end up with the card.
bool readCard(char** boxes, int count, RuleSet rules, Card* card)
{
    CardBoxes read{};
    char why[REASON_BYTES];
    for (int i = 0; i < count; ++i) {
        if (!addBoxWord(boxes[i], &read, why)) {
            std::fprintf(stderr, "quindle-advisor: %s\n", why);
            return false;
        }
    }
    if (!reachableBoxes(read, rules, why)) {
        std::fprintf(stderr, "quindle-advisor: %s\n", why);
        return false;
    }
    *card = Card{turnStartOfBoxes(read), pointsOnCard(read)};
    return true;
}

// "keep 6 6 6 and roll 2 dice", or "roll all five dice again" when the keep is empty.
void printKeep(const std::uint8_t (&keep)[FACE_COUNT])
{
    std::string kept;
    int keptDice = 0;
    for (int face = 1; face <= FACE_COUNT; ++face) {
        for (int n = 0; n < keep[face - 1]; ++n) {
            kept += (kept.empty() ? "" : " ") + std::to_string(face);
            ++keptDice;
        }
    }
    if (keptDice == 0) {
        std::printf("roll all five dice again\n");
    } else {
        std::printf("keep %s and roll %d %s\n", kept.c_str(), DICE_COUNT - keptDice,
                    DICE_COUNT - keptDice == 1 ? "die" : "dice");
    }
}

void printMove(const BestMove<ExactValues>& move, const Card& card, const std::uint8_t (&faces)[DICE_COUNT],
               RuleSet rules)
{
    switch (move.kind) {
    case AdviceKind::ROLL:
        std::printf("roll all five dice\n");
        break;
    case AdviceKind::RECORD:
        std::printf("record in %s (%d points now)\n", CATEGORY_LABELS[move.category],
                    recordRoll(card.start, rollIndex(faces), move.category, rules).points);
        break;
    case AdviceKind::KEEP:
        printKeep(move.keep);
        break;
    }
    std::printf("expected final score %.6f\n", card.total + move.value);
}

int best(int argc, char** argv)
{
    RuleSet rules = RuleSet::QUINDLE;
    int next = 0;
    for (bool rulesGiven = false; next < argc && std::string_view(argv[next]) == "--rules"; next += 2) {
        if (rulesGiven) {
            return usageError("--rules is given twice");
        }
        if (next + 1 >= argc || !parseRules(argv[next + 1], &rules)) {
            return usageError("the rules are quindle or standard");
        }
        rulesGiven = true;
    }
    if (argc - next < 2) {
        return usageError("best needs the dice and the rolls left");
    }
    std::uint8_t faces[DICE_COUNT]{};
    if (!readFaces(argv[next], faces)) {
        return usageError("the dice are five faces 1 to 6, as 66512");
    }
    const std::string_view rollsText(argv[next + 1]);
    if (rollsText.size() != 1 || rollsText[0] < '0' || rollsText[0] > '3') {
        return usageError("the rolls left are 0 to 3");
    }
    const int rollsLeft = rollsText[0] - '0';
    Card card{};
    if (!readCard(argv + next + 2, argc - next - 2, rules, &card)) {
        return 2;
    }
    if (card.start.recorded == ALL_RECORDED) {
        return usageError("every box is recorded: the game is over");
    }
    const std::unique_ptr<double[]> values = newValues();
    solveTurnStarts(rules, values.get(), card.start);
    printMove(bestMove(ExactValues{values.get()}, rules, card.start, faces, rollsLeft), card, faces, rules);
    return 0;
}

// The command named by the first argument; its exit status.
int runCommand(int argc, char** argv)
{
    const std::string_view command = argc >= 2 ? argv[1] : "";
    if (command == "--help" || command == "-h" || command == "help") {
        std::printf(USAGE, PLAY_USAGE, HISTORY_USAGE);
        return 0;
    }
    if (command == "expected") {
        return argc == 3 ? expected(argv[2]) : usageError("expected takes the rules: quindle or standard");
    }
    if (command == "generate") {
        return argc == 3 ? generate(argv[2]) : usageError("generate takes one file to write");
    }
    if (command == "best") {
        return best(argc - 2, argv + 2);
    }
    if (command == "review") {
        return reviewRecord(argc - 2, argv + 2);
    }
    if (command == "play") {
        return playGames(argc - 2, argv + 2);
    }
    if (command == "history") {
        return printHistory(argc - 2, argv + 2);
    }
    if (command.empty()) {
        std::fprintf(stderr, USAGE, PLAY_USAGE, HISTORY_USAGE);
        return 2;
    }
    const std::string message = "there is no command " + std::string(command);
    return usageError(message.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    const int status = runCommand(argc, argv);
    // What was printed reached its file, or the command failed: a report cut short by a full disk
    // is no success.
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (!flushed || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "quindle-advisor: the output cannot be written%s%s\n", flushed ? "" : ": ",
                     flushed ? "" : std::strerror(error));
        return status == 0 ? 1 : status;
    }
    return status;
}
