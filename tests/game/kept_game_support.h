// What the tests of the kept game share: the game in progress written out as text, once from the
// game's own state and once from a kept file as read, in the same words, so that "the game continued
// equals the game as it was kept" is a comparison of two texts; and the kept file read back.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/computer_turn.h"
#include "game/engine/kept_game_text.h"
#include "game/engine/record_text.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "game/kept_game.h"
#include "game/take_back.h"
#include "tests/harness/harness.h"

namespace keptgame {

struct View {
    std::string seats;   // the seats, their level and the assist
    std::string turn;    // whose turn, the dice, the holds, the rolls left and the cursors
    std::string cards;   // every card, its boxes and total, and the boxes each seat took back
    std::string record;  // every choice, with the card before it
    std::string takeBack;

    std::string all() const { return seats + turn + cards + record + takeBack; }
};

inline std::string cursorText(int column, int row, int savedCategory, int savedDie, int x, int y)
{
    std::ostringstream out;
    out << column << ' ' << row << ' ' << savedCategory << ' ' << savedDie << ' ' << x << ' ' << y;
    return out.str();
}
inline std::string cursorText(const GameCursor& c)
{
    return cursorText(c.column, c.row, c.savedCategoryRow, c.savedDieRow, c.pointerX, c.pointerY);
}
inline std::string cursorText(const KeptCursor& c)
{
    return cursorText(c.column, c.row, c.savedCategoryRow, c.savedDieRow, c.pointerX, c.pointerY);
}

inline std::string recordLineText(const RecordLine& line)
{
    char text[RECORD_LINE_BYTES];
    return formatRecordLine(line, text) < 0 ? "?" : text;
}

inline std::string boxesText(const CardBoxes& boxes)
{
    std::ostringstream out;
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        if ((boxes.recorded & recordedBit(category)) != 0) {
            out << ' ' << BOX_NAMES[category] << '=' << boxes.score[category];
        }
    }
    return out.str();
}

inline std::string diceText(const std::uint8_t (&faces)[DICE_COUNT], const std::uint8_t (&held)[DICE_COUNT])
{
    std::string text;
    for (std::uint8_t face : faces) text += static_cast<char>('0' + face);
    text += ' ';
    for (std::uint8_t hold : held) text += static_cast<char>('0' + hold);
    return text;
}

// The game in progress as the game's state holds it.
inline View viewOfTheGame()
{
    View view;
    std::ostringstream seats;
    seats << "seats " << int(numPlayers) << " computers " << int(numComputers) << " level " << int(computerLevel)
          << " assist " << int(scoreAssistOff) << '\n';
    view.seats = seats.str();
    std::uint8_t faces[DICE_COUNT];
    std::uint8_t held[DICE_COUNT];
    for (int i = 0; i < DICE_COUNT; ++i) {
        faces[i] = dice[i].value;
        held[i] = dice[i].held;
    }
    std::ostringstream turn;
    turn << "seat " << int(currentPlayer) << " rolls " << int(rollsLeft) << " dice " << diceText(faces, held)
         << "\ncursor " << cursorText(cursorNow()) << '\n';
    GameCursor peoples{};
    if (peoplesCursorAside(&peoples)) {
        turn << "people " << cursorText(peoples) << '\n';
    }
    view.turn = turn.str();
    std::ostringstream cards;
    for (int seat = 1; seat <= numPlayers; ++seat) {
        const ScoreCard& card = scoreCards[seat];
        cards << "card " << seat << " total " << card.grandTotal << " upper " << card.upperTotal << " bonus "
              << card.upperBonus << " lower " << card.lowerTotal << boxesText(boxesOfCard(card)) << " taken back "
              << boxesTakenBack[seat] << '\n';
    }
    view.cards = cards.str();
    for (int i = 0; i < gameRecordLength; ++i) view.record += recordLineText(gameRecord[i].line) + '\n';
    if (takeBackPossible()) {
        const StateBeforeBox& before = stateBeforeBox;
        for (int i = 0; i < DICE_COUNT; ++i) {
            faces[i] = before.dice[i].value;
            held[i] = before.dice[i].held;
        }
        std::ostringstream takeBack;
        takeBack << "take back seat " << int(before.seat) << " dice " << diceText(faces, held) << " rolls "
                 << int(before.rollsLeft) << " cursor " << cursorText(before.cursor) << " choices "
                 << before.recordLength << boxesText(boxesOfCard(before.card)) << '\n';
        view.takeBack = takeBack.str();
    }
    return view;
}

// The same game as a kept file describes it.
inline View viewOfKept(const KeptGame& kept)
{
    View view;
    std::ostringstream seats;
    seats << "seats " << kept.seats << " computers " << kept.computers << " level " << kept.level << " assist "
          << (kept.assistOff ? 1 : 0) << '\n';
    view.seats = seats.str();
    std::ostringstream turn;
    turn << "seat " << kept.seatToMove << " rolls " << int(kept.rollsLeft) << " dice " << diceText(kept.faces, kept.held)
         << "\ncursor " << cursorText(kept.cursor) << '\n';
    if (kept.peoplesCursorAside) {
        turn << "people " << cursorText(kept.peoplesCursor) << '\n';
    }
    view.turn = turn.str();
    std::ostringstream cards;
    for (int seat = 1; seat <= kept.seats; ++seat) {
        const CardBoxes& card = kept.cards[seat];
        int upper = 0;
        int lower = 0;
        for (int category = 1; category <= CATEGORY_COUNT; ++category) {
            if ((card.recorded & recordedBit(category)) != 0) {
                (category <= CATEGORY_SIXES ? upper : lower) += card.score[category];
            }
        }
        const int bonus = upper >= UPPER_BONUS_THRESHOLD ? UPPER_BONUS : 0;
        cards << "card " << seat << " total " << upper + bonus + lower << " upper " << upper + bonus << " bonus "
              << bonus << " lower " << lower << boxesText(card) << " taken back " << kept.takenBack[seat] << '\n';
    }
    view.cards = cards.str();
    for (int i = 0; i < kept.choiceCount; ++i) view.record += recordLineText(kept.choices[i]) + '\n';
    if (kept.takeBackPossible) {
        const RecordLine& last = kept.choices[kept.choiceCount - 1];
        std::ostringstream takeBack;
        takeBack << "take back seat " << last.seat << " dice " << diceText(last.faces, kept.takeBackHeld) << " rolls "
                 << int(last.rollsLeft) << " cursor " << cursorText(kept.takeBackCursor) << " choices "
                 << kept.choiceCount - 1 << boxesText(last.card) << '\n';
        view.takeBack = takeBack.str();
    }
    return view;
}

inline std::string textOf(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The kept file read and checked as the game reads it; false, with the reason in `why`, when it is
// refused.
inline bool readKept(const std::string& text, KeptGame* kept, std::string* why = nullptr)
{
    char reason[REASON_BYTES] = "";
    const bool read = parseKeptGame(std::string_view(text), kept, reason);
    if (why != nullptr) {
        *why = reason;
    }
    return read;
}

inline std::string fixturePath(const char* name) { return std::string(QUINDLE_FIXTURES_DIR) + "/kept_game/" + name; }

}  // namespace keptgame
