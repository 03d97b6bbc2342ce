// The game's record: choices noted and reviewed as they are made, so that the review after the game
// costs nothing and each choice costs about one piece of advice in the frame it is made.
#include "game/game_record.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "game/seat_names.h"
#include "shell/save_failure.h"

RecordedChoice gameRecord[GAME_RECORD_CAPACITY];
int gameRecordLength = 0;
const Uint16* reviewTable = nullptr;
SeatReview seatReviews[MAX_PLAYERS + 1];
Uint8 gameRecordUnsaved = 0;

namespace {

constexpr int HEADER_BYTES = 96;
constexpr int SEAT_NAME_LINE_BYTES = 16 + SEAT_NAME_LENGTH;  // "# seat 8: " and a name, a line break
// The whole file: its comment line, a comment naming each seat with a stored name, then every
// choice's line and its line break.
char recordText[HEADER_BYTES + MAX_PLAYERS * SEAT_NAME_LINE_BYTES + GAME_RECORD_CAPACITY * RECORD_LINE_BYTES];

void addChoice(const RecordLine& line)
{
    if (gameRecordLength >= GAME_RECORD_CAPACITY || line.seat < 1 || line.seat > MAX_PLAYERS) {
        return;
    }
    RecordedChoice& noted = gameRecord[gameRecordLength];
    noted.line = line;
    noted.loss = LOSS_NOT_REVIEWED;
    ++gameRecordLength;
    // Only a person's choices are valued here: the pages after the game are theirs, and a computer's
    // turn already pays for its own decision. The record keeps every seat's for the tool to value.
    ChoiceReview review{};
    if (reviewTable != nullptr && !isComputerSeat(line.seat) &&
        reviewChoice(reviewTable, RuleSet::QUINDLE, placeOf(line), line.choice, &review) == nullptr) {
        noted.loss = review.loss;
        addToSeatReview(seatReviews[line.seat], ReviewedChoice{placeOf(line), line.choice, review});
    }
}

void noteChoice(const std::uint8_t (&faces)[DICE_COUNT], const Choice& choice)
{
    // A choice is made after the turn's first roll; the dice shown before it are only set out.
    if (!rolledThisTurn() || currentPlayer < 1 || currentPlayer > MAX_PLAYERS) {
        return;
    }
    RecordLine line{currentPlayer, {}, rollsLeft, boxesOfCard(scoreCards[currentPlayer]), choice};
    for (int i = 0; i < DICE_COUNT; ++i) {
        if (faces[i] < 1 || faces[i] > FACE_COUNT) {
            return;  // no roll shows such a face: nothing a player chose
        }
        line.faces[i] = faces[i];
    }
    addChoice(line);
}

}  // namespace

void startGameRecord(const Uint16* table)
{
    gameRecordLength = 0;
    gameRecordUnsaved = 1;
    forgetSeatNames();
    reviewTable = table;
    for (SeatReview& seat : seatReviews) seat = SeatReview{};
}

void recordKeep(const std::uint8_t (&faces)[DICE_COUNT])
{
    Choice choice{ChoiceKind::KEEP, {}, 0};
    for (int i = 0; i < DICE_COUNT; ++i) {
        if (dice[i].held == 1 && faces[i] >= 1 && faces[i] <= FACE_COUNT) {
            ++choice.keep[faces[i] - 1];
        }
    }
    noteChoice(faces, choice);
}

void recordBox(const std::uint8_t (&faces)[DICE_COUNT], int category)
{
    noteChoice(faces, Choice{ChoiceKind::BOX, {}, static_cast<std::uint8_t>(category)});
}

void restoreChoice(const RecordLine& line) { addChoice(line); }

CardBoxes boxesOfCard(const ScoreCard& card)
{
    CardBoxes boxes{};
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        if (categoryRecorded(card, category)) {
            boxes.recorded = static_cast<std::uint16_t>(boxes.recorded | recordedBit(category));
            boxes.score[category] = static_cast<std::int16_t>(recordedScore(card, category));
        }
    }
    return boxes;
}

ScoreCard cardOfBoxes(const CardBoxes& boxes)
{
    ScoreCard card{};
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        if ((boxes.recorded & recordedBit(category)) != 0) {
            storeScore(card, category, boxes.score[category]);
            markCategoryRecorded(card, category);
        }
    }
    totalCard(card);
    return card;
}

Standings gameStandings()
{
    std::int64_t totals[MAX_PLAYERS + 1]{};
    const int seats = numPlayers <= MAX_PLAYERS ? numPlayers : MAX_PLAYERS;
    for (int seat = 1; seat <= seats; ++seat) totals[seat] = scoreCards[seat].grandTotal;
    return rankSeats(totals, seats);
}

ScoreSplit seatSplit(int seat)
{
    if (reviewTable == nullptr || seat < 1 || seat > MAX_PLAYERS) {
        return ScoreSplit{0, 0, 0};
    }
    return splitTotal(reviewTable, scoreCards[seat].grandTotal, seatReviews[seat].lossTotal);
}

bool saveGameRecord()
{
    char date[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(date, sizeof date, ", %Y-%m-%d %H:%M", &local);
    }
    int length = std::snprintf(recordText, HEADER_BYTES, "# Quindle game record, the game's own rules%s\n", date);
    // A name stored in the name entry is a comment, which every reader of the lines passes over.
    for (int seat = 1; seat <= MAX_PLAYERS; ++seat) {
        if (storedSeatNames[seat][0] != '\0') {
            length += std::snprintf(recordText + length, SEAT_NAME_LINE_BYTES, "# seat %d: %s\n", seat,
                                    storedSeatNames[seat]);
        }
    }
    for (int i = 0; i < gameRecordLength; ++i) {
        char line[RECORD_LINE_BYTES];
        const int lineLength = formatRecordLine(gameRecord[i].line, line);
        if (lineLength < 0) {
            continue;  // longer than any the game makes
        }
        std::memcpy(recordText + length, line, static_cast<std::size_t>(lineLength));
        length += lineLength;
        recordText[length++] = '\n';
    }
    if (!saveReportingFailure(GAME_RECORD_PATH, "Game record", recordText, static_cast<std::size_t>(length))) {
        return false;
    }
    gameRecordUnsaved = 0;
    return true;
}
