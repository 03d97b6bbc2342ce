// Keeping the game in progress: the whole game taken from the game's state into its text and written
// by the crash-safe saver, and read back, checked whole, into that state when it is continued.
#include "game/kept_game.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/advisor_cache.h"
#include "game/best_move.h"
#include "game/computer_turn.h"
#include "game/engine/kept_game_text.h"
#include "game/game_history.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "game/take_back.h"
#include "shell/data_file.h"
#include "shell/file_save.h"
#include "shell/save_failure.h"

namespace {

constexpr const char* SET_ASIDE_SUFFIX = ".damaged";
constexpr int SET_ASIDE_NAMES = 100;  // .damaged, then .damaged-2 up to .damaged-100
constexpr int SET_ASIDE_PATH_BYTES = 96;

KeptGame kept;                         // the game written last, or found by the setup
char keptText[KEPT_GAME_TEXT_BYTES + 1];  // one byte more: a longer file is no game this version wrote
bool keeping = false;
bool lastKeepFailed = false;           // said once until a keep succeeds again
KeptGameFound found = KeptGameFound::NONE;

KeptCursor keptCursor(const GameCursor& c)
{
    return KeptCursor{c.column, c.row, c.savedCategoryRow, c.savedDieRow, c.pointerX, c.pointerY};
}

GameCursor gameCursor(const KeptCursor& c)
{
    return GameCursor{c.column, c.row, c.savedCategoryRow, c.savedDieRow, c.pointerX, c.pointerY};
}

// A box recorded but its turn not yet closed: by a person (the loop closes it next), a person's box
// shown before a computer's turn, or a computer's box shown.
bool boxJustRecorded() { return turnFinished == 1 || personsBoxShown() || computerBoxShown(); }

// The game as it stands, a box just recorded taken as its turn closed: the next seat to move, the
// dice set out and that seat's cursor. False when the box ended the game: there is nothing to keep.
bool takeGame(KeptGame& game)
{
    const int seats = numPlayers <= MAX_PLAYERS ? numPlayers : MAX_PLAYERS;
    game.seats = seats;
    game.computers = numComputers;
    game.level = computerLevel;
    game.assistOff = scoreAssistOff == 1;
    for (int seat = 1; seat <= seats; ++seat) {
        game.cards[seat] = boxesOfCard(scoreCards[seat]);
        game.takenBack[seat] = static_cast<int>(boxesTakenBack[seat]);
    }
    game.choiceCount = gameRecordLength < KEPT_CHOICE_CAPACITY ? gameRecordLength : KEPT_CHOICE_CAPACITY;
    for (int i = 0; i < game.choiceCount; ++i) game.choices[i] = gameRecord[i].line;

    GameCursor peoples{};
    if (!peoplesCursorAside(&peoples)) {
        peoples = cursorNow();  // a person's seat shows the people's cursor
    }
    if (boxJustRecorded()) {
        game.seatToMove = seatAfter(currentPlayer);
        if (allBoxesRecorded(scoreCards[game.seatToMove])) {
            return false;
        }
        game.rollsLeft = ROLLS_PER_TURN;
        for (int i = 0; i < DICE_COUNT; ++i) {
            game.faces[i] = static_cast<std::uint8_t>(i + 1);
            game.held[i] = 0;
        }
        game.cursor = keptCursor(isComputerSeat(game.seatToMove) ? computersFirstCursor() : peoples);
    } else {
        game.seatToMove = currentPlayer;
        game.rollsLeft = rollsLeft;
        for (int i = 0; i < DICE_COUNT; ++i) {
            game.faces[i] = dice[i].value;
            game.held[i] = dice[i].held;
        }
        game.cursor = keptCursor(cursorNow());
    }
    game.peoplesCursorAside = isComputerSeat(game.seatToMove);
    game.peoplesCursor = keptCursor(peoples);

    game.takeBackPossible = takeBackPossible();
    if (game.takeBackPossible) {
        for (int i = 0; i < DICE_COUNT; ++i) game.takeBackHeld[i] = stateBeforeBox.dice[i].held;
        game.takeBackCursor = keptCursor(stateBeforeBox.cursor);
    }
    return true;
}

void keepGame()
{
    gameMoved = 0;
    if (!takeGame(kept)) {
        return;
    }
    const int length = formatKeptGame(kept, keptText, KEPT_GAME_TEXT_BYTES);
    if (length < 0) {
        return;  // longer than any game makes
    }
    // A full or read-only card is said once, not at every roll; the next keep tries again.
    if (saveWholeFile(KEPT_GAME_PATH, keptText, static_cast<std::size_t>(length))) {
        lastKeepFailed = false;
    } else if (!lastKeepFailed) {
        lastKeepFailed = true;
        reportSaveFailure(KEPT_GAME_PATH, "Game in progress", errno);
    }
}

// Renames the file beside itself, under the first of its set-aside names not taken: a damaged game
// is never deleted, nor one set aside before.
void setAside(const char* why)
{
    char target[SET_ASIDE_PATH_BYTES];
    for (int n = 1; n <= SET_ASIDE_NAMES; ++n) {
        if (n == 1) {
            std::snprintf(target, sizeof target, "%s%s", KEPT_GAME_PATH, SET_ASIDE_SUFFIX);
        } else {
            std::snprintf(target, sizeof target, "%s%s-%d", KEPT_GAME_PATH, SET_ASIDE_SUFFIX, n);
        }
        struct stat status {};
        if (lstat(target, &status) == 0 || errno != ENOENT) {
            continue;
        }
        if (std::rename(KEPT_GAME_PATH, target) == 0) {
            std::fprintf(stderr, "quindle: %s cannot be continued: %s; it is set aside as %s\n", KEPT_GAME_PATH, why,
                         target);
        } else {
            std::fprintf(stderr, "quindle: %s cannot be continued: %s; it cannot be set aside as %s: %s\n",
                         KEPT_GAME_PATH, why, target, std::strerror(errno));
        }
        return;
    }
    std::fprintf(stderr, "quindle: %s cannot be continued: %s; it stays, as every name to set it aside is taken\n",
                 KEPT_GAME_PATH, why);
}

// The whole file into keptText; its length, or -1 with `why` saying what went wrong (errno ENOENT:
// there is none, or what stands there is no file, which openDataFile has said).
int readKeptText(char (&why)[REASON_BYTES], bool* setAsideToo)
{
    *setAsideToo = false;
    std::FILE* file = openDataFile(KEPT_GAME_PATH, WhenMissing::QUIET, "no game can be continued");
    if (file == nullptr) {
        // A file that is there but cannot be opened goes aside; nothing else is touched.
        *setAsideToo = errno != ENOENT && errno != EINVAL;
        std::snprintf(why, sizeof why, "it cannot be opened");
        return -1;
    }
    const std::size_t length = std::fread(keptText, 1, sizeof keptText, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    *setAsideToo = true;
    if (failed) {
        std::snprintf(why, sizeof why, "it cannot be read");
        return -1;
    }
    if (length > KEPT_GAME_TEXT_BYTES) {
        std::snprintf(why, sizeof why, "it is longer than any game in progress");
        return -1;
    }
    return static_cast<int>(length);
}

void putCards(const KeptGame& game)
{
    numPlayers = static_cast<Uint8>(game.seats);
    numComputers = static_cast<Uint8>(game.computers);
    computerLevel = static_cast<Uint8>(game.level);
    scoreAssistOff = game.assistOff ? 1 : 0;
    for (ScoreCard& card : scoreCards) card = ScoreCard{};
    for (int seat = 1; seat <= game.seats; ++seat) scoreCards[seat] = cardOfBoxes(game.cards[seat]);
}

// The record again, every person's choice valued anew as it was in play; and the review of the
// last choice's seat as it stood before it, for a box that can still be taken back.
void putRecord(const KeptGame& game, SeatReview* beforeLast)
{
    startGameRecord(advisorTableReady() ? advisorTable : nullptr);
    startTakeBacks();
    for (int seat = 1; seat <= game.seats; ++seat) boxesTakenBack[seat] = static_cast<Uint32>(game.takenBack[seat]);
    for (int i = 0; i < game.choiceCount; ++i) {
        if (i == game.choiceCount - 1) {
            *beforeLast = seatReviews[game.choices[i].seat];
        }
        restoreChoice(game.choices[i]);
    }
}

}  // namespace

void startKeepingGame()
{
    keeping = true;
    lastKeepFailed = false;
    gameMoved = 1;
    keepGameIfMoved();
}

void keepGameIfMoved()
{
    if (keeping && gameMoved == 1) {
        keepGame();
    }
}

void stopKeepingGame()
{
    keeping = false;
    gameMoved = 0;
    if (std::remove(KEPT_GAME_PATH) != 0 && errno != ENOENT) {
        std::fprintf(stderr, "quindle: %s cannot be removed: %s; the game setup will offer it again\n", KEPT_GAME_PATH,
                     std::strerror(errno));
    }
}

KeptGameFound findKeptGame()
{
    found = KeptGameFound::NONE;
    char why[REASON_BYTES];
    bool setAsideToo = false;
    const int length = readKeptText(why, &setAsideToo);
    if (length < 0) {
        if (setAsideToo) {
            setAside(why);
        }
        return found;
    }
    if (!parseKeptGame(std::string_view(keptText, static_cast<std::size_t>(length)), &kept, why)) {
        setAside(why);
        return found;
    }
    found = KeptGameFound::CONTINUABLE;
    if (kept.computers > 0 && !advisorTableReady()) {
        std::fprintf(stderr, "quindle: %s cannot be continued now: its computers play from the advisor's table\n",
                     KEPT_GAME_PATH);
        found = KeptGameFound::NOT_NOW;
    }
    return found;
}

int keptGameRound()
{
    int boxes = 0;
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        boxes += (kept.cards[kept.seatToMove].recorded & recordedBit(category)) != 0 ? 1 : 0;
    }
    return boxes + 1;
}

int keptGameSeatToMove() { return kept.seatToMove; }

bool keptGameComputerToMove() { return kept.seatToMove > kept.seats - kept.computers; }

void resumeKeptGame()
{
    const KeptGame& game = kept;
    putCards(game);
    SeatReview beforeLast{};
    putRecord(game, &beforeLast);
    currentPlayer = static_cast<Uint8>(game.seatToMove);
    rollsLeft = game.rollsLeft;
    for (int i = 0; i < DICE_COUNT; ++i) {
        dice[i].value = game.faces[i];
        dice[i].held = game.held[i];
    }
    putCursor(gameCursor(game.cursor));
    gameRunning = 1;
    quitRequested = 0;
    turnFinished = 0;
    diceRolling = 0;
    rollAnimFrames = 0;
    navRepeatFrames = 0;
    if (game.takeBackPossible) {
        const RecordLine& last = game.choices[game.choiceCount - 1];
        StateBeforeBox before{};
        before.seat = static_cast<Uint8>(last.seat);
        before.card = cardOfBoxes(last.card);
        for (int i = 0; i < DICE_COUNT; ++i) before.dice[i] = Die{last.faces[i], game.takeBackHeld[i]};
        before.rollsLeft = last.rollsLeft;
        before.cursor = gameCursor(game.takeBackCursor);
        before.recordLength = game.choiceCount - 1;
        before.review = beforeLast;
        offerTakeBack(before);
    }
    dismissAdvice();
    resumeComputerTurn(game.peoplesCursorAside, gameCursor(game.peoplesCursor));
    found = KeptGameFound::NONE;
}

void giveUpKeptGame()
{
    // The seats of the new game are the setup's: the kept game's pass through the game's state only
    // while its record is written.
    const Uint8 people = static_cast<Uint8>(numPlayers - numComputers);
    const Uint8 computers = numComputers;
    const Uint8 level = computerLevel;
    const Uint8 assistOff = scoreAssistOff;
    SeatReview beforeLast{};
    putCards(kept);
    putRecord(kept, &beforeLast);
    saveGameRecord();
    stopKeepingGame();
    // After the file has gone: a power cut between the two leaves the game to give up again, and
    // its line is then added once, not twice.
    addGameToHistory(GameEnd::GIVEN_UP);
    numComputers = computers;
    numPlayers = static_cast<Uint8>(people + computers);
    computerLevel = level;
    scoreAssistOff = assistOff;
    found = KeptGameFound::NONE;
}
