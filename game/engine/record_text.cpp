// Writing and reading the record's lines, word by word; a line that breaks any rule is refused with
// the reason, never half read.
#include "game/engine/record_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Turns a record line into a RecordLine and back, and works out from a card's boxes its turn
// start, its points and whether a game could reach it. parseRecordLine hands one shrinking view to
// readPosition and then readChoice; both take words off its front with nextWord, and the first
// check that fails sets the reason. Box words gather in the card through addBoxWord, and
// reachableBoxes judges the card once they are all in. formatRecordLine writes the same words in
// the same order, so a change to the form on one side needs the other.
constexpr int MAX_BOX_SCORE = 10000;  // above any box's real score; keeps the number's reading small

// "666", "66612" or "-": how many dice of each face.
bool readKeep(std::string_view word, std::uint8_t (&keep)[FACE_COUNT])
{
    // The loop further down only adds, so the counts must start at 0; "-" then leaves them all 0,
    // the keep of no dice.
    for (std::uint8_t& count : keep) count = 0;
    if (word == "-") {
        return true;
    }
    // An empty word is what nextWord gives when "keep" ends the line; it is refused here, since
    // keeping nothing has to be written as "-".
    if (word.empty() || word.size() > DICE_COUNT) {
        return false;
    }
    for (char c : word) {
        if (c < '1' || c > '6') {
            return false;
        }
        // The face is the index plus one: "66612" ends as {1, 1, 0, 0, 0, 3}. The order of the
        // digits is lost, so "616" reads the same as "661".
        ++keep[c - '1'];
    }
    return true;
}

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A box by its name in any case ("aces", "ACES", "Aces"): people type what the game's screens show.
int boxNamed(std::string_view name)
{
    // Starts at 1 because BOX_NAMES[0] is null, which leaves 0 free to mean that no box has this
    // name.
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        if (isNamed(name, BOX_NAMES[category])) {
            return category;
        }
    }
    return 0;
}

void setReason(char (&why)[REASON_BYTES], const char* reason) { std::snprintf(why, sizeof why, "%s", reason); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view nextWord(std::string_view& rest)
{
    // For "  2 66612" the word is "2" and `rest` becomes " 66612". At the end of the text the word
    // is empty, however often it is called, which is how callers notice a missing word. The word
    // is a view into the text and lives only as long as it.
    std::size_t start = 0;
    while (start < rest.size() && isBlank(rest[start])) ++start;
    std::size_t end = start;
    while (end < rest.size() && !isBlank(rest[end])) ++end;
    const std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

bool readWholeNumber(std::string_view word, int* number)
{
    // Five digits reach at most 99999, so the sum below cannot overflow an int. Leading zeros
    // pass, and *number is written only on success.
    if (word.empty() || word.size() > 5) {
        return false;
    }
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    *number = value;
    return true;
}

bool isNamed(std::string_view word, std::string_view name)
{
    const auto sameLetter = [](char a, char b) { return lowerCase(a) == lowerCase(b); };
    // The lengths are compared first because std::equal reads as many letters of `name` as `word`
    // has; it also keeps "three" from matching "threes".
    return word.size() == name.size() && std::equal(word.begin(), word.end(), name.begin(), sameLetter);
}

TurnStart turnStartOfBoxes(const CardBoxes& card)
{
    TurnStart start{card.recorded, 0, false};
    int upperSum = 0;
    for (int category = CATEGORY_ACES; category <= CATEGORY_SIXES; ++category) {
        if ((card.recorded & recordedBit(category)) != 0) {
            upperSum += card.score[category];
        }
    }
    // sixes=30, fives=25 and fours=12 make 67, stored as 63. turnStartIndex relies on this cap: an
    // upper sum of 64 would run into the numbers of the next set of boxes.
    start.upperSum = static_cast<std::uint8_t>(upperSum < UPPER_BONUS_THRESHOLD ? upperSum : UPPER_BONUS_THRESHOLD);
    // False both for an open box and for one recorded with 0; the bit in `recorded` tells those
    // two apart.
    start.quindleHolds50 =
        (card.recorded & recordedBit(CATEGORY_QUINDLE)) != 0 && card.score[CATEGORY_QUINDLE] >= QUINDLE_SCORE;
    return start;
}

int pointsOnCard(const CardBoxes& card)
{
    int points = 0;
    int upperSum = 0;
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        if ((card.recorded & recordedBit(category)) != 0) {
            points += card.score[category];
            upperSum += category <= CATEGORY_SIXES ? card.score[category] : 0;
        }
    }
    // The QUINDLE bonuses are already inside that box's score, so only the upper bonus is left to
    // add. It is worked out from the uncapped sum.
    return points + (upperSum >= UPPER_BONUS_THRESHOLD ? UPPER_BONUS : 0);
}

bool possibleScore(int category, int score)
{
    if (category <= CATEGORY_SIXES) {
        // An upper box adds up dice of its own face, so fours can hold 0, 4, 8 and so on up to 20,
        // but not 18. A category of 0 would divide by zero here; addBoxWord rules it out before
        // calling.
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
        // With 50 for the first five of a kind and 100 for each further one, the scores are 0, 50,
        // 150, 250 and so on up to 1250, one bonus for each of the other twelve boxes.
        return score == 0 || (score >= QUINDLE_SCORE && (score - QUINDLE_SCORE) % QUINDLE_BONUS == 0 &&
                              score <= QUINDLE_SCORE + (CATEGORY_COUNT - 1) * QUINDLE_BONUS);
    case CATEGORY_CHANCE:
        return score >= DICE_COUNT && score <= DICE_COUNT * FACE_COUNT;  // any five dice count
    default:
        // Three and four of a kind count all five dice, so they hold 5 to 30, or 0 when the roll
        // does not qualify.
        return score == 0 || (score >= DICE_COUNT && score <= DICE_COUNT * FACE_COUNT);
    }
}

namespace {

// Whether a box's score could be that of a five of a kind recorded there.
bool couldHoldFiveOfAKind(int category, int score, RuleSet rules)
{
    if (category <= CATEGORY_SIXES) {
        // Five of the box's own face give the full score, five of another face give 0. sixes=24
        // fits neither, as its fifth die was not a six.
        return score == 0 || score == DICE_COUNT * category;
    }
    switch (category) {
    case CATEGORY_THREE_OF_A_KIND:
    case CATEGORY_FOUR_OF_A_KIND:
    case CATEGORY_CHANCE:
        // Five dice of face f add up to 5 * f, so 3kind=15 could be five threes while 3kind=17
        // could not.
        return score % DICE_COUNT == 0 && score > 0;  // five times one face
    case CATEGORY_FULL_HOUSE:
        return score == 25 || rules == RuleSet::STANDARD;  // the common rules: 25 as a joker only
    default:
        return true;  // a straight: a joker's score, or none
    }
}

}  // namespace

bool reachableBoxes(const CardBoxes& card, RuleSet rules, char (&why)[REASON_BYTES])
{
    // Without a scored QUINDLE there are no bonuses to account for. `why` is written only when the
    // answer is false.
    if ((card.recorded & recordedBit(CATEGORY_QUINDLE)) == 0 || card.score[CATEGORY_QUINDLE] == 0) {
        return true;
    }
    // quindle=250 gives (250 - 50) / 100 = 2 bonuses. addBoxWord lets through only scores for
    // which this division leaves no remainder.
    const int bonuses = (card.score[CATEGORY_QUINDLE] - QUINDLE_SCORE) / QUINDLE_BONUS;
    int holders = 0;
    for (int category = 1; category < CATEGORY_QUINDLE; ++category) {
        if ((card.recorded & recordedBit(category)) != 0 &&
            couldHoldFiveOfAKind(category, card.score[category], rules)) {
            ++holders;
        }
    }
    // A box takes one roll, so it accounts for one bonus at most. quindle=150 with only sixes=24
    // recorded beside it has 1 bonus and 0 holders, and is refused.
    if (bonuses > holders) {
        std::snprintf(why, sizeof why,
                      "quindle=%d holds %d bonus%s, but only %d other recorded box%s could hold a five of a kind",
                      card.score[CATEGORY_QUINDLE], bonuses, bonuses == 1 ? "" : "es", holders,
                      holders == 1 ? "" : "es");
        return false;
    }
    return true;
}

bool addBoxWord(std::string_view word, CardBoxes* card, char (&why)[REASON_BYTES])
{
    // "sixes=24" splits into "sixes" and "24". Without a '=' the category becomes 0, and the test
    // of it must stay first below: npos + 1 wraps to 0, so the whole word would be read as the
    // score.
    const std::size_t equals = word.find('=');
    const int category = equals == std::string_view::npos ? 0 : boxNamed(word.substr(0, equals));
    int score = -1;
    if (category == 0 || !readWholeNumber(word.substr(equals + 1), &score) || score > MAX_BOX_SCORE ||
        !possibleScore(category, score)) {
        // The word is a view without a terminating zero, so its length goes along with it;
        // snprintf cuts a long word to fit `why`.
        std::snprintf(why, sizeof why, "%.*s is not a box with a score it can hold", static_cast<int>(word.size()),
                      word.data());
        return false;
    }
    // Tested before anything is written, so a refused word leaves the card as it was and a second
    // score cannot replace the first.
    if ((card->recorded & recordedBit(category)) != 0) {
        std::snprintf(why, sizeof why, "%s is recorded twice", BOX_NAMES[category]);
        return false;
    }
    card->recorded = static_cast<std::uint16_t>(card->recorded | recordedBit(category));
    card->score[category] = static_cast<std::int16_t>(score);
    return true;
}

bool readFaces(std::string_view word, std::uint8_t (&faces)[DICE_COUNT])
{
    // Unlike readKeep this keeps the dice in the order written, which formatChoice later uses to
    // write a keep in that order.
    if (word.size() != DICE_COUNT) {
        return false;
    }
    for (int i = 0; i < DICE_COUNT; ++i) {
        if (word[i] < '1' || word[i] > '6') {
            return false;
        }
        faces[i] = static_cast<std::uint8_t>(word[i] - '0');
    }
    return true;
}

ChoicePlace placeOf(const RecordLine& line)
{
    ChoicePlace place{turnStartOfBoxes(line.card), {}, line.rollsLeft};
    for (int i = 0; i < DICE_COUNT; ++i) place.faces[i] = line.faces[i];
    return place;
}

void formatChoice(const Choice& choice, const std::uint8_t (&faces)[DICE_COUNT], char (&text)[32])
{
    if (choice.kind == ChoiceKind::BOX) {
        // A category out of range is written as "box ?" instead of reading outside BOX_NAMES;
        // readChoice refuses that text, as no box has this name.
        const bool known = choice.category >= 1 && choice.category <= CATEGORY_COUNT;
        std::snprintf(text, sizeof text, "box %s", known ? BOX_NAMES[choice.category] : "?");
        return;
    }
    std::uint8_t kept[DICE_COUNT];
    std::uint8_t unmatched[FACE_COUNT];
    const int count = keptInDiceOrder(choice, faces, kept, unmatched);
    // Returns 5, so the digits start right after the blank, over the terminating zero that is put
    // back at the end.
    int length = std::snprintf(text, sizeof text, "keep ");
    for (int i = 0; i < count; ++i) text[length++] = static_cast<char>('0' + kept[i]);
    // Faces the dice do not show are written too, so that such a keep reads back as it was and is
    // refused by the review rather than passed off as a smaller keep.
    for (int face = 1; face <= FACE_COUNT; ++face) {
        // Stops one short of the array's size, leaving room for the terminating zero.
        for (; unmatched[face - 1] > 0 && length < static_cast<int>(sizeof text) - 1; --unmatched[face - 1]) {
            text[length++] = static_cast<char>('0' + face);
        }
    }
    // Still 5 means no face was written. The "-" gives the line the second word that readChoice
    // needs.
    if (length == 5) {
        text[length++] = '-';
    }
    text[length] = '\0';
}

int formatRecordLine(const RecordLine& line, char (&text)[RECORD_LINE_BYTES])
{
    int length = std::snprintf(text, sizeof text, "%d %c%c%c%c%c %d", line.seat, '0' + line.faces[0],
                               '0' + line.faces[1], '0' + line.faces[2], '0' + line.faces[3], '0' + line.faces[4],
                               line.rollsLeft);
    // snprintf returns the length it needed, not what it wrote, so `length` can pass the array's
    // size. The test must come before each further write, or the remaining size would wrap round
    // to a huge number.
    for (int category = 1; category <= CATEGORY_COUNT && length < RECORD_LINE_BYTES; ++category) {
        if ((line.card.recorded & recordedBit(category)) != 0) {
            length += std::snprintf(text + length, sizeof text - length, " %s=%d", BOX_NAMES[category],
                                    line.card.score[category]);
        }
    }
    char choice[32];
    formatChoice(line.choice, line.faces, choice);
    if (length < RECORD_LINE_BYTES) {
        length += std::snprintf(text + length, sizeof text - length, " -> %s", choice);
    }
    // 255 characters are the most that fit beside the terminating zero. On -1 the text holds only
    // a cut line and is not to be used.
    return length < RECORD_LINE_BYTES ? length : -1;
}

namespace {

// The position before the choice: the seat, the dice, the rolls left and the recorded boxes, up to
// and past the "->" that ends them.
bool readPosition(std::string_view& rest, RecordLine& read, char (&why)[REASON_BYTES])
{
    if (!readWholeNumber(nextWord(rest), &read.seat) || read.seat < 1 || read.seat > MAX_SEATS) {
        setReason(why, "the seat is a number 1 to 8");
        return false;
    }
    if (!readFaces(nextWord(rest), read.faces)) {
        setReason(why, "the dice are five faces 1 to 6, as 66512");
        return false;
    }
    const std::string_view rolls = nextWord(rest);
    // Exactly one digit, so "02" is refused although it is a number in range.
    if (rolls.size() != 1 || rolls[0] < '0' || rolls[0] > '3') {
        setReason(why, "the rolls left are 0 to 3");
        return false;
    }
    read.rollsLeft = static_cast<std::uint8_t>(rolls[0] - '0');
    std::string_view word = nextWord(rest);
    // No box words at all is fine: that is a first turn. The loop takes the "->" too, so `rest`
    // then starts at the choice.
    while (!word.empty() && word != "->") {
        if (!addBoxWord(word, &read.card, why)) {
            return false;
        }
        word = nextWord(rest);
    }
    if (word.empty()) {
        setReason(why, "no choice: the position ends with -> and the choice");
        return false;
    }
    // Has to wait for the last box, since quindle=150 may stand before or after the box that
    // accounts for its bonus. The line names no rule set, so RuleSet::QUINDLE is used for all.
    return reachableBoxes(read.card, RuleSet::QUINDLE, why);
}

// The choice after the "->", and nothing after it.
bool readChoice(std::string_view& rest, Choice& choice, char (&why)[REASON_BYTES])
{
    const std::string_view kind = nextWord(rest);
    const std::string_view what = nextWord(rest);
    // Only a "keep" fills the counts; for a "box" they stay at the zeros parseRecordLine started
    // with.
    if (kind == "keep" && readKeep(what, choice.keep)) {
        choice.kind = ChoiceKind::KEEP;
    } else if (kind == "box" && boxNamed(what) != 0) {
        choice.kind = ChoiceKind::BOX;
        choice.category = static_cast<std::uint8_t>(boxNamed(what));
    } else {
        setReason(why, "the choice is keep FACES, keep - or box NAME");
        return false;
    }
    // "keep 66 6" ends here instead of passing as a keep of two sixes.
    if (!nextWord(rest).empty()) {
        setReason(why, "more words after the choice");
        return false;
    }
    return true;
}

}  // namespace

bool parseRecordLine(std::string_view text, RecordLine* line, char (&why)[REASON_BYTES])
{
    // isBlank does not count a carriage return, so it would stick to the last word and "chance"
    // would no longer match.
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    // Starts zeroed, because addBoxWord adds to the boxes already there. *line is assigned only
    // after both halves pass, so a refused line leaves the caller's as it was.
    RecordLine read{};
    std::string_view rest = text;
    if (!readPosition(rest, read, why) || !readChoice(rest, read.choice, why)) {
        return false;
    }
    *line = read;
    return true;
}
