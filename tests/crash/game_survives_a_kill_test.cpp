// A game survives a kill: the program, past its start-up, plays games of people and computers in a
// child process that is killed with SIGKILL at a random moment of its game, again and again. After
// every kill the kept game is whole; the next run's game setup offers to CONTINUE it, and the game it
// continues is exactly the game kept. While it plays, every kept file is checked against the game as
// it stood at that roll or box. At each game's end its record holds every choice made before and
// after the kills.
//
// The children are forked from one process that made the start-up (with the music and the sound
// off), so that a kill costs no start-up: each child runs the main menu on, as the program does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/computer_turn.h"
#include "game/engine/computer_player.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "game/kept_game.h"
#include "game/score_sheet.h"
#include "game/take_back.h"
#include "music/settings.h"
#include "screens/high_score_table.h"
#include "shell/assets.h"
#include "shell/main_menu.h"
#include "shell/screen_loop.h"
#include "tests/game/dice_game_support.h"
#include "tests/game/kept_game_support.h"
#include "tests/harness/harness.h"

using keptgame::textOf;

namespace {

struct GameKind {
    const char* what;
    int people;
    int computers;
    ComputerLevel level;
};

const GameKind KINDS[] = {
    {"one person", 1, 0, ComputerLevel::GOOD},
    {"two people", 2, 0, ComputerLevel::GOOD},
    {"a person and a computer", 1, 1, ComputerLevel::GOOD},
    {"two people and two computers", 2, 2, ComputerLevel::EASY},
    {"three computers", 0, 3, ComputerLevel::BEST},
};
constexpr int KIND_COUNT = sizeof KINDS / sizeof KINDS[0];

// 200 kills, or as many as QUINDLE_GAME_KILLS asks for, shared among the kinds of game.
int killsToMake()
{
    const char* asked = std::getenv("QUINDLE_GAME_KILLS");
    const int kills = asked != nullptr ? std::atoi(asked) : 0;
    return kills > 0 ? kills : QUINDLE_GAME_KILLS_DEFAULT;
}

// What a child leaves for the test, in the data folder's parent.
const char* const FAULTS = "faults.txt";      // one line for each thing found wrong
const char* const RESTORED = "restored.txt";  // the game as CONTINUE put it back
const char* const FINAL = "final.txt";        // the record as the game ended

void fault(const std::string& what)
{
    std::ofstream(FAULTS, std::ios::app) << what << "\n";
}

// ---- The child --------------------------------------------------------------------------------

std::mt19937 choices;        // the people's choices in this run
std::string lastKept;        // the kept file as last seen
bool inTheGame = false;

// Every frame: a kept file written since the last frame is the game as it stood at its roll or box.
// The frame after a box may already show the turn being closed (the recorder's card), or the box
// being shown: the file holds the turn closed, the next seat to move.
void checkEveryKeep(int)
{
    const std::string kept = textOf(harness::readFile(KEPT_GAME_PATH));
    if (!inTheGame || kept.empty() || kept == lastKept) {
        return;
    }
    lastKept = kept;
    static KeptGame read;
    std::string why;
    if (!keptgame::readKept(kept, &read, &why)) {
        fault("a kept file refused: " + why);
        return;
    }
    const keptgame::View file = keptgame::viewOfKept(read);
    const keptgame::View game = keptgame::viewOfTheGame();
    const bool boxClosing = read.rollsLeft == ROLLS_PER_TURN && read.choiceCount > 0 &&
                            read.choices[read.choiceCount - 1].choice.kind == ChoiceKind::BOX &&
                            read.seatToMove != currentPlayer;
    if (boxClosing) {
        if (read.seatToMove != seatAfter(currentPlayer) ||
            file.seats + file.cards + file.record + file.takeBack != game.seats + game.cards + game.record + game.takeBack) {
            fault("a box kept unlike the game:\n" + file.all() + "-- the game --\n" + game.all());
        }
    } else if (file.all() != game.all()) {
        fault("a roll kept unlike the game:\n" + file.all() + "-- the game --\n" + game.all());
    }
}

int openBox(int pick)
{
    std::vector<int> open;
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        if (!categoryRecorded(scoreCards[currentPlayer], category)) open.push_back(category);
    }
    return open.empty() ? 1 : open[static_cast<std::size_t>(pick) % open.size()];
}

// One step of the people's play, decided as the game stands, then the next: roll, hold or free a
// die, record a box, and now and then take the box just recorded back. A computer's turn and the
// tumble go by; once the game is over, its record is left for the test and the child ends.
void playOn(bool justRecorded)
{
    harness::atStep([justRecorded] {
        if (gameRunning == 0) {
            std::ofstream final(FINAL);
            for (int i = 0; i < gameRecordLength; ++i) final << keptgame::recordLineText(gameRecord[i].line) << "\n";
            final.close();
            std::_Exit(0);
        }
        bool recorded = false;
        if (justRecorded && takeBackPossible() && choices() % 4 == 0) {
            harness::pressKey(SDLK_u);
        } else if (isComputerSeat(currentPlayer) || turnFinished == 1 || personsBoxShown()) {
            harness::idle(1);
        } else if (rollsLeft == ROLLS_PER_TURN) {
            harness::pressKey(SDLK_s);
        } else {
            const unsigned pick = choices() % 10;
            if (rollsLeft > 0 && pick < 3) {
                dicegame::clickDie(static_cast<int>(choices() % DICE_COUNT) + 1);
            } else if (rollsLeft > 0 && pick < 6) {
                harness::pressKey(SDLK_s);
            } else {
                dicegame::clickCategory(openBox(static_cast<int>(choices())));
                recorded = true;
            }
        }
        playOn(recorded);
    });
}

bool highlightAt(int rowY) { return harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, MENU_CURSOR_X, rowY + 3); }

// One run of the program on the data folder as the last one left it: GAME; CONTINUE when a game is
// kept (and the setup must offer it), else START for a new game of this kind; then play. Says once
// through `ready` that its game is under way.
[[noreturn]] void live(const GameKind& kind, bool continuing, unsigned seed, int ready)
{
    std::srand(seed);
    choices.seed(seed);
    harness::setFrameLimit(1000000000);
    lastKept = textOf(harness::readFile(KEPT_GAME_PATH));
    harness::onEveryFrame(checkEveryKeep);
    harness::pressKey(SDLK_d);  // GAME
    harness::atStep([&kind, continuing] {
        if (highlightAt(continuing ? 34 : 50) != true) {
            fault(continuing ? "no CONTINUE offered for a kept game" : "CONTINUE offered with no game kept");
        }
        if (!continuing) {
            numPlayers = static_cast<Uint8>(kind.people + kind.computers);
            numComputers = static_cast<Uint8>(kind.computers);
            computerLevel = static_cast<Uint8>(kind.level);
        }
        inTheGame = true;
    });
    harness::pressKey(SDLK_d);  // CONTINUE, or START
    harness::atStep([continuing, ready] {
        if (continuing) {
            std::ofstream(RESTORED) << keptgame::viewOfTheGame().all();
        }
        const char byte = 1;
        (void)!write(ready, &byte, 1);
        close(ready);
    });
    playOn(false);
    runMainMenu();
    fault("the main menu returned");
    std::_Exit(5);
}

// ---- The test ---------------------------------------------------------------------------------

class GameSurvivesAKillTest : public StartedGameTest {
protected:
    void SetUp() override
    {
        StartedGameTest::SetUp();
        // No mixing: the audio thread does not live on in a forked child.
        settings.musicOn = 0;
        settings.sfxOn = 0;
        for (HighScoreEntry& entry : highScoreTable) entry.score = 1000000;  // no name to type
    }
};

struct Life {
    bool killed;  // else it ended by itself, its game over
};

Life runALife(const GameKind& kind, bool continuing, unsigned seed, int killAfterMs)
{
    std::remove(FAULTS);
    std::remove(RESTORED);
    std::remove(FINAL);
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        alarm(300);
        close(ready[0]);
        live(kind, continuing, seed, ready[1]);
    }
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (started && killAfterMs >= 0) {
        usleep(static_cast<useconds_t>(killAfterMs) * 1000);
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::string faults = textOf(harness::readFile(FAULTS));
    EXPECT_TRUE(started) << faults;
    EXPECT_EQ(faults, "");
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    return Life{killed};
}

// The record lines of lastgame.txt, after its comment.
std::vector<std::string> recordLines()
{
    std::vector<std::string> lines;
    std::istringstream text(textOf(harness::readFile(GAME_RECORD_PATH)));
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

// Every game kept along the way is where the game went on from: its choices begin the record of the
// game's end, but for a last box that could still be taken back (and may have been).
void expectEveryKeptGameInTheRecord(const std::vector<std::string>& kept)
{
    const std::vector<std::string> record = recordLines();
    for (const std::string& text : kept) {
        static KeptGame game;
        ASSERT_TRUE(keptgame::readKept(text, &game));
        const int sure = game.choiceCount - (game.takeBackPossible ? 1 : 0);
        ASSERT_LE(sure, static_cast<int>(record.size()));
        for (int i = 0; i < sure; ++i) {
            ASSERT_EQ(record[static_cast<std::size_t>(i)], keptgame::recordLineText(game.choices[i])) << i;
        }
    }
}

}  // namespace

TEST_F(GameSurvivesAKillTest, EveryKillLeavesTheGameToContinueExactlyWhereItStood)
{
    std::mt19937 random(2027);
    const int kills = killsToMake();
    int made = 0;
    int insideASave = 0;
    int gamesEnded = 0;
    for (int k = 0; k < KIND_COUNT; ++k) {
        const GameKind& kind = KINDS[k];
        SCOPED_TRACE(kind.what);
        const int share = kills * (k + 1) / KIND_COUNT - kills * k / KIND_COUNT;
        std::vector<std::string> keptAlong;  // the kept files of the game under way, kill by kill
        std::string keptBefore;
        bool gameOver = false;
        // The kind's share of kills (a run that ends its game before its kill makes none), then a run
        // that plays the game under way to its end.
        int madeHere = 0;
        for (int life = 0; life < 3 * share + 10 && !HasFatalFailure(); ++life) {
            const bool lastLife = madeHere >= share;
            if (lastLife && keptBefore.empty()) {
                break;  // its last game ended along the way: nothing is left to play
            }
            const bool continuing = !keptBefore.empty();
            const Life run = runALife(kind, continuing, static_cast<unsigned>(random()),
                                      lastLife ? -1 : static_cast<int>(random() % 40));
            madeHere += run.killed ? 1 : 0;
            if (continuing) {
                static KeptGame kept;
                ASSERT_TRUE(keptgame::readKept(keptBefore, &kept));
                EXPECT_EQ(textOf(harness::readFile(RESTORED)), keptgame::viewOfKept(kept).all());
            }
            made += run.killed ? 1 : 0;
            insideASave += harness::fileExists(std::string(KEPT_GAME_PATH) + ".tmp") ? 1 : 0;
            std::remove((std::string(KEPT_GAME_PATH) + ".tmp").c_str());
            keptBefore = textOf(harness::readFile(KEPT_GAME_PATH));
            if (!keptBefore.empty()) {
                static KeptGame kept;
                std::string why;
                ASSERT_TRUE(keptgame::readKept(keptBefore, &kept, &why)) << why;  // whole after any kill
                keptAlong.push_back(keptBefore);
            } else {
                // The game ended in that run: its record holds every choice it was kept with.
                expectEveryKeptGameInTheRecord(keptAlong);
                if (!run.killed) {
                    const std::vector<std::string> record = recordLines();
                    std::istringstream final(textOf(harness::readFile(FINAL)));
                    std::vector<std::string> expected;
                    for (std::string line; std::getline(final, line);) expected.push_back(line);
                    EXPECT_EQ(record, expected);
                }
                keptAlong.clear();
                ++gamesEnded;
                gameOver = true;
            }
        }
        EXPECT_TRUE(gameOver);
    }
    EXPECT_GE(made, kills);
    EXPECT_GE(gamesEnded, KIND_COUNT);
    std::printf("%d kills, %d of them inside a save of the game; %d games played to their end\n", made, insideASave,
                gamesEnded);
}
