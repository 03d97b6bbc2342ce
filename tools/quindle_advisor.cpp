// quindle-advisor: the best-move advisor from the command line: the optimal expected score of a
// whole game, the best move for a card and dice, the generator of "quindle/advisor.dat", and the
// computer's levels measured over many games (advisor_play.cpp).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "game/engine/advice.h"
#include "game/engine/advisor_table.h"
#include "game/engine/turn_solver.h"
#include "tools/advisor_play.h"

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
    "      quindle (quindle holds 0, 50, 150, ...). Example: best 66612 2 sixes=24 quindle=50\n"
    "  generate FILE\n"
    "      writes the game's table of every turn start's expected points still to come (the game\n"
    "      reads it from quindle/advisor.dat)\n"
    "%s"  // play (advisor_play.cpp)
    "  --help\n"
    "      this text\n";

constexpr const char* BOX_NAMES[CATEGORY_COUNT + 1] = {
    nullptr,  "aces",          "twos",          "threes", "fours",  "fives",     "sixes", "3kind",
    "4kind",  "fullhouse", "smallstraight", "largestraight", "chance", "quindle",
};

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
    if (name == "quindle") {
        *rules = RuleSet::QUINDLE;
    } else if (name == "standard") {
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
    const std::unique_ptr<std::uint16_t[]> table = std::make_unique<std::uint16_t[]>(TURN_START_COUNT);
    if (!solveAdvisorTable(RuleSet::QUINDLE, table.get())) {
        std::fprintf(stderr, "quindle-advisor: a value does not fit the table's 16 bits\n");
        return 1;
    }
    if (!writeAdvisorTable(path, RuleSet::QUINDLE, table.get())) {
        std::fprintf(stderr, "quindle-advisor: cannot write %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    return 0;
}

// Whether a box can hold this score at all.
bool possibleScore(int category, int score)
{
    if (category <= CATEGORY_SIXES) {
        return score >= 0 && score <= DICE_COUNT * category && score % category == 0;
    }
    switch (category) {
    case CATEGORY_FULL_HOUSE:
        return score == 0 || score == 25;
    case CATEGORY_SMALL_STRAIGHT:
        return score == 0 || score == 30;
    case CATEGORY_LARGE_STRAIGHT:
        return score == 0 || score == 40;
    case CATEGORY_QUINDLE:
        return score == 0 || (score >= QUINDLE_SCORE && (score - QUINDLE_SCORE) % QUINDLE_BONUS == 0 &&
                              score <= QUINDLE_SCORE + (CATEGORY_COUNT - 1) * QUINDLE_BONUS);
    case CATEGORY_CHANCE:
        return score >= DICE_COUNT && score <= DICE_COUNT * FACE_COUNT;  // any five dice count
    default:
        return score == 0 || (score >= DICE_COUNT && score <= DICE_COUNT * FACE_COUNT);
    }
}

struct Card {
    TurnStart start;
    int total;                       // the points on the card, the upper bonus included
    int scores[CATEGORY_COUNT + 1];  // each recorded box's score, by category
};

// Whether a box's score could be that of a five of a kind recorded there.
bool couldHoldFiveOfAKind(int category, int score, RuleSet rules)
{
    if (category <= CATEGORY_SIXES) {
        return score == 0 || score == DICE_COUNT * category;
    }
    switch (category) {
    case CATEGORY_THREE_OF_A_KIND:
    case CATEGORY_FOUR_OF_A_KIND:
    case CATEGORY_CHANCE:
        return score % DICE_COUNT == 0 && score > 0;  // five times one face
    case CATEGORY_FULL_HOUSE:
        return score == 25 || rules == RuleSet::STANDARD;  // the common rules: 25 as a joker only
    default:
        return true;  // a straight: a joker's score, or none
    }
}

// Whether a game can end up with this card: every QUINDLE bonus is a further five of a kind,
// recorded in another box that can hold one. False with a message naming the box when not.
bool reachableCard(const Card& card, RuleSet rules)
{
    if ((card.start.recorded & recordedBit(CATEGORY_QUINDLE)) == 0 || card.scores[CATEGORY_QUINDLE] == 0) {
        return true;
    }
    const int bonuses = (card.scores[CATEGORY_QUINDLE] - QUINDLE_SCORE) / QUINDLE_BONUS;
    int holders = 0;
    for (int category = 1; category < CATEGORY_QUINDLE; ++category) {
        if ((card.start.recorded & recordedBit(category)) != 0 &&
            couldHoldFiveOfAKind(category, card.scores[category], rules)) {
            ++holders;
        }
    }
    if (bonuses > holders) {
        std::fprintf(stderr,
                     "quindle-advisor: quindle=%d holds %d bonus%s, but only %d other recorded box%s could hold "
                     "a five of a kind\n",
                     card.scores[CATEGORY_QUINDLE], bonuses, bonuses == 1 ? "" : "es", holders,
                     holders == 1 ? "" : "es");
        return false;
    }
    return true;
}

// One BOX=SCORE onto the card; false with a message when it is not one.
bool recordBox(const char* argument, Card* card, int* upperSum)
{
    const char* equals = std::strchr(argument, '=');
    int category = 0;
    for (int c = 1; equals != nullptr && c <= CATEGORY_COUNT; ++c) {
        if (std::string_view(argument, static_cast<std::size_t>(equals - argument)) == BOX_NAMES[c]) {
            category = c;
        }
    }
    char* end = nullptr;
    const long score = category != 0 ? std::strtol(equals + 1, &end, 10) : -1;
    if (category == 0 || end == equals + 1 || *end != '\0' || score < 0 || score > 10000 ||
        !possibleScore(category, static_cast<int>(score))) {
        std::fprintf(stderr, "quindle-advisor: %s is not a box with a score it can hold\n", argument);
        return false;
    }
    if ((card->start.recorded & recordedBit(category)) != 0) {
        std::fprintf(stderr, "quindle-advisor: %s is recorded twice\n", BOX_NAMES[category]);
        return false;
    }
    card->start.recorded = static_cast<std::uint16_t>(card->start.recorded | recordedBit(category));
    card->total += static_cast<int>(score);
    card->scores[category] = static_cast<int>(score);
    if (category <= CATEGORY_SIXES) {
        *upperSum += static_cast<int>(score);
    }
    if (category == CATEGORY_QUINDLE) {
        card->start.quindleHolds50 = score >= QUINDLE_SCORE;
    }
    return true;
}

// The five faces of DICE, as 66512; false unless there are five of 1 to 6.
bool parseDice(std::string_view text, std::uint8_t (&faces)[DICE_COUNT])
{
    if (text.size() != DICE_COUNT) {
        return false;
    }
    for (int i = 0; i < DICE_COUNT; ++i) {
        if (text[i] < '1' || text[i] > '6') {
            return false;
        }
        faces[i] = static_cast<std::uint8_t>(text[i] - '0');
    }
    return true;
}

// The card the BOX=SCORE arguments make, the upper bonus included; false (with a message) at the
// first argument that is not one, or when no game could end up with the card.
bool readCard(char** boxes, int count, RuleSet rules, Card* card)
{
    *card = Card{{0, 0, false}, 0, {}};
    int upperSum = 0;
    for (int i = 0; i < count; ++i) {
        if (!recordBox(boxes[i], card, &upperSum)) {
            return false;
        }
    }
    if (!reachableCard(*card, rules)) {
        return false;
    }
    card->start.upperSum = static_cast<std::uint8_t>(upperSum < UPPER_BONUS_THRESHOLD ? upperSum : UPPER_BONUS_THRESHOLD);
    card->total += upperSum >= UPPER_BONUS_THRESHOLD ? UPPER_BONUS : 0;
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
    if (argc >= 2 && std::string_view(argv[0]) == "--rules") {
        if (!parseRules(argv[1], &rules)) {
            return usageError("the rules are quindle or standard");
        }
        next = 2;
    }
    if (argc - next < 2) {
        return usageError("best needs the dice and the rolls left");
    }
    std::uint8_t faces[DICE_COUNT]{};
    if (!parseDice(argv[next], faces)) {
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

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view command = argc >= 2 ? argv[1] : "";
    if (command == "--help" || command == "-h" || command == "help") {
        std::printf(USAGE, PLAY_USAGE);
        return 0;
    }
    if (command == "expected" && argc == 3) {
        return expected(argv[2]);
    }
    if (command == "generate" && argc == 3) {
        return generate(argv[2]);
    }
    if (command == "best") {
        return best(argc - 2, argv + 2);
    }
    if (command == "play") {
        return playGames(argc - 2, argv + 2);
    }
    std::fprintf(stderr, USAGE, PLAY_USAGE);
    return 2;
}
