// Writing and reading the game in progress. The reader takes nothing on trust: every number is
// checked against its range, and the cards are checked against the choices by playing the choices
// again, turn by turn, so that a damaged file can never put an impossible card on the screen.
#include "game/engine/kept_game_text.h"

#include <cstdio>
#include <cstring>

namespace {

// The trailing space belongs to the match: readHeader takes everything after it as the version
// number.
constexpr std::string_view VERSION_LINE_START = "quindle game in progress, version ";
constexpr std::string_view END_LINE = "end";
// Indexed by the level itself, so entry 0 is null and must never be read: levelNamed starts at 1
// and formatKeptGame checks the range first.
constexpr const char* LEVEL_NAMES[KEPT_LEVEL_COUNT + 1] = {nullptr, "easy", "good", "best"};
// The pointer is drawn on the 320 x 240 screen.
constexpr int POINTER_X_MOST = 319;
constexpr int POINTER_Y_MOST = 239;

// ---- Writing ----------------------------------------------------------------------------------

struct Writer {
    // Filled without a closing zero byte; only `length` says where the text ends.
    char* text;
    int capacity;
    int length;
    // Stays set once a part did not fit. Without it a later, shorter part could still slip in
    // after the gap; formatKeptGame turns it into -1.
    bool full;

    void add(std::string_view part)
    {
        // A part goes in whole or not at all; one that fills the capacity exactly still fits.
        if (full || length + static_cast<int>(part.size()) > capacity) {
            full = true;
            return;
        }
        std::memcpy(text + length, part.data(), part.size());
        length += static_cast<int>(part.size());
    }
    void add(char c) { add(std::string_view(&c, 1)); }
    // Written digit by digit: a keep writes some two thousand numbers, and it runs in a frame.
    void number(long value)
    {
        // Room for the 20 characters of the longest 64-bit value with its sign.
        char digits[24];
        int start = sizeof digits;
        const bool negative = value < 0;
        // The negation is done in unsigned arithmetic, because the most negative long has no
        // positive counterpart and negating it directly would overflow.
        unsigned long rest = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        // Digits come out last first, so the buffer is filled from its end: 312 puts down 2, then
        // 1, then 3. The test stands at the bottom so that 0 still writes one digit.
        do {
            digits[--start] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (negative) {
            digits[--start] = '-';
        }
        add(std::string_view(digits + start, sizeof digits - static_cast<std::size_t>(start)));
    }
    // " 0 1 ..." in order, each after a space.
    void numbers(std::initializer_list<long> values)
    {
        for (long value : values) {
            add(' ');
            number(value);
        }
    }
    void digits(const std::uint8_t (&values)[DICE_COUNT])
    {
        // The remainder keeps every die to one character, so five are always written, as readFaces
        // and readHolds expect; faces 1 to 6 and holds 0 or 1 pass unchanged.
        for (std::uint8_t value : values) add(static_cast<char>('0' + value % 10));
    }
    void cursor(const KeptCursor& c)
    {
        // The same order as Words::cursor reads; change both together.
        numbers({c.column, c.row, c.savedCategoryRow, c.savedDieRow, c.pointerX, c.pointerY});
    }
};

// Only recorded boxes are written. A box recorded with no points appears as "=0", which is how the
// reader tells it from an open box. The total is worked out from the card here, and readCards
// works it out again to compare.
void writeCard(Writer& out, int seat, const CardBoxes& card)
{
    out.add("card ");
    out.number(seat);
    out.add(" total=");
    out.number(pointsOnCard(card));
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        if ((card.recorded & recordedBit(category)) != 0) {
            out.add(' ');
            out.add(BOX_NAMES[category]);
            out.add('=');
            out.number(card.score[category]);
        }
    }
    out.add('\n');
}

// A choice as the record writes it, without the boxes before it.
void writeChoice(Writer& out, const RecordLine& line)
{
    out.number(line.seat);
    out.add(' ');
    out.digits(line.faces);
    out.add(' ');
    out.number(line.rollsLeft);
    char choice[32];
    formatChoice(line.choice, line.faces, choice);
    out.add(" -> ");
    out.add(choice);
    out.add('\n');
}

// ---- Reading ----------------------------------------------------------------------------------

void setReason(char (&why)[REASON_BYTES], const char* reason) { std::snprintf(why, sizeof why, "%s", reason); }

// The text line by line, passing over blank lines and comments.
struct Lines {
    std::string_view rest;
    // Blank lines and comments count too, so that a number in a message is the line's place in the
    // file itself.
    int number;  // of the line read last, from 1

    bool next(std::string_view* line)
    {
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            std::string_view text = rest.substr(0, end);
            // The last line may lack its newline. Then `end` is npos, and npos + 1 would wrap to
            // 0, remove nothing and read the same line for ever; so the rest is dropped whole.
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            ++number;
            // Lets a file with carriage returns at its line ends be read; the exact comparison
            // with END_LINE would fail otherwise.
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
            }
            // The first word is taken from a copy, so the caller still gets the line whole.
            std::string_view words = text;
            const std::string_view first = nextWord(words);
            if (first.empty() || first[0] == RECORD_COMMENT) {
                continue;
            }
            *line = text;
            return true;
        }
        return false;
    }
};

// A whole number of at most five digits, no sign, within least..most.
bool readNumber(std::string_view word, int least, int most, int* number)
{
    // The value is stored before its range is checked, so after a false `*number` may hold one out
    // of range; callers give up at once.
    return readWholeNumber(word, number) && *number >= least && *number <= most;
}

// Exactly one character a die: "01100" holds the second and third. On a false return `held` may be
// partly written.
bool readHolds(std::string_view word, std::uint8_t (&held)[DICE_COUNT])
{
    if (word.size() != DICE_COUNT) {
        return false;
    }
    for (int i = 0; i < DICE_COUNT; ++i) {
        if (word[i] != '0' && word[i] != '1') {
            return false;
        }
        held[i] = static_cast<std::uint8_t>(word[i] - '0');
    }
    return true;
}

// The words of one line, read in order against what they must be.
struct Words {
    // Each method uses up a word even when it does not match, so a failed check cannot be tried
    // again on the same Words; readTakeBackAndCount starts afresh from the line for that reason.
    std::string_view rest;

    bool keyword(std::string_view expected) { return nextWord(rest) == expected; }
    bool number(int least, int most, int* value) { return readNumber(nextWord(rest), least, most, value); }
    bool done() { return nextWord(rest).empty(); }
    bool cursor(KeptCursor* c)
    {
        // Read strictly left to right, since the row's limit depends on the column just read: in
        // "2 4 7 4 237 149" column 2 is the dice, so row 4 is checked against DICE_COUNT, while
        // column 1 would allow up to CATEGORY_COUNT.
        return number(1, 2, &c->column) &&
               number(0, c->column == 1 ? CATEGORY_COUNT : DICE_COUNT, &c->row) &&
               number(0, CATEGORY_COUNT, &c->savedCategoryRow) && number(0, DICE_COUNT, &c->savedDieRow) &&
               number(0, POINTER_X_MOST, &c->pointerX) && number(0, POINTER_Y_MOST, &c->pointerY);
    }
};

// The next line, which must start with `keyword`; its other words are left in `words`.
bool lineStarting(Lines& lines, std::string_view keyword, Words* words, char (&why)[REASON_BYTES])
{
    std::string_view line;
    if (!lines.next(&line)) {
        // The keyword is a view with no promised closing zero, so its length is passed along with
        // it.
        std::snprintf(why, sizeof why, "cut short: no %.*s line", static_cast<int>(keyword.size()), keyword.data());
        return false;
    }
    *words = Words{line};
    if (!words->keyword(keyword)) {
        std::snprintf(why, sizeof why, "line %d: not the %.*s line that belongs there", lines.number,
                      static_cast<int>(keyword.size()), keyword.data());
        return false;
    }
    return true;
}

// Always false, so that a reader can report and give up in one return statement. `what` must not
// lie in `why` itself, because snprintf may not copy between overlapping buffers; hence the
// callers' separate boxWhy and lineWhy.
bool lineFault(const Lines& lines, const char* what, char (&why)[REASON_BYTES])
{
    std::snprintf(why, sizeof why, "line %d: %.100s", lines.number, what);
    return false;
}

// 0 stands for a word that names no level; readHeader refuses it.
int levelNamed(std::string_view word)
{
    for (int level = 1; level <= KEPT_LEVEL_COUNT; ++level) {
        if (isNamed(word, LEVEL_NAMES[level])) {
            return level;
        }
    }
    return 0;
}

// The computers sit in the last seats: with 3 seats and 1 computer only seat 3 is above 3 - 1 = 2.
// With no computers no valid seat qualifies.
bool isComputers(const KeptGame& game, int seat) { return seat > game.seats - game.computers; }

// Play goes round by seat number: of 3 seats, 1 leads to 2, and 3 back to 1.
int nextSeat(const KeptGame& game, int seat) { return seat >= game.seats ? 1 : seat + 1; }

bool cardFull(const CardBoxes& card) { return (card.recorded & ALL_RECORDED) == ALL_RECORDED; }

// Scores are compared only in recorded boxes, so whatever lies in an open box makes no difference.
// As the recorded bits are equal by then, testing one card's bits covers both.
bool sameCard(const CardBoxes& a, const CardBoxes& b)
{
    if (a.recorded != b.recorded) {
        return false;
    }
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        if ((a.recorded & recordedBit(category)) != 0 && a.score[category] != b.score[category]) {
            return false;
        }
    }
    return true;
}

// Entry 0 counts the ones. A face outside 1 to 6 is passed over, since it would index outside
// `counts`; cardWithBox can be called with faces that no reader has checked.
void countFaces(const std::uint8_t (&faces)[DICE_COUNT], std::uint8_t (&counts)[FACE_COUNT])
{
    std::memset(counts, 0, sizeof counts);
    for (std::uint8_t face : faces) {
        if (face >= 1 && face <= FACE_COUNT) {
            ++counts[face - 1];
        }
    }
}

// Whether the dice show at least the faces kept.
bool diceHold(const std::uint8_t (&faces)[DICE_COUNT], const std::uint8_t (&keep)[FACE_COUNT])
{
    std::uint8_t counts[FACE_COUNT];
    // Dice 52536 count as one 2, one 3, two 5s and one 6: keeping two 5s passes, keeping three
    // does not. Where the dice lie plays no part.
    countFaces(faces, counts);
    for (int face = 0; face < FACE_COUNT; ++face) {
        if (keep[face] > counts[face]) {
            return false;
        }
    }
    return true;
}

// The order matters beyond the layout: the seats read here bound the computers and the seat to
// move, and the later readers size their loops by them.
bool readHeader(Lines& lines, KeptGame& game, char (&why)[REASON_BYTES])
{
    std::string_view line;
    if (!lines.next(&line) || line.substr(0, VERSION_LINE_START.size()) != VERSION_LINE_START) {
        setReason(why, "not a game in progress: its first line is not the version line");
        return false;
    }
    int version = 0;
    // The prefix has matched by now, so the line is at least that long and substr cannot throw; a
    // bare prefix leaves an empty word, which is no number.
    Words words{line.substr(VERSION_LINE_START.size())};
    if (!words.number(1, 99999, &version) || !words.done()) {
        setReason(why, "the version line ends with no version number");
        return false;
    }
    // Refused before any other line is read, as another version's lines may mean something else.
    if (version != KEPT_GAME_VERSION) {
        std::snprintf(why, sizeof why, "version %d, which this version of the game does not know", version);
        return false;
    }
    int level = 0;
    if (!lineStarting(lines, "seats", &words, why)) {
        return false;
    }
    if (!words.number(1, MAX_SEATS, &game.seats) || !words.keyword("computers") ||
        !words.number(0, game.seats, &game.computers) || !words.keyword("level")) {
        return lineFault(lines, "the seats are 1 to 8, the computers as many at most", why);
    }
    level = levelNamed(nextWord(words.rest));
    // Without the word "assist" this stays empty, which is neither "on" nor "off", so the check
    // below refuses the line.
    const std::string_view assist = (words.keyword("assist") ? nextWord(words.rest) : std::string_view());
    if (level == 0 || (assist != "on" && assist != "off") || !words.done()) {
        return lineFault(lines, "the level is easy, good or best, the assist on or off", why);
    }
    game.level = level;
    game.assistOff = assist == "off";

    // Words::number fills an int, so the rolls are range-checked here and narrowed to the game's
    // one byte afterwards.
    int rolls = 0;
    if (!lineStarting(lines, "turn", &words, why)) {
        return false;
    }
    if (!words.number(1, game.seats, &game.seatToMove) || !words.keyword("rolls") ||
        !words.number(0, KEPT_ROLLS_PER_TURN, &rolls) || !words.keyword("dice") ||
        !readFaces(nextWord(words.rest), game.faces) || !words.keyword("held") ||
        !readHolds(nextWord(words.rest), game.held) || !words.done()) {
        return lineFault(lines, "the seat to move is one of the seats, rolls 0 to 3, five dice 1 to 6 and five holds",
                         why);
    }
    game.rollsLeft = static_cast<std::uint8_t>(rolls);
    if (rolls == KEPT_ROLLS_PER_TURN) {
        // Before the first roll the dice are only set out, 1 to 5, none held.
        for (int i = 0; i < DICE_COUNT; ++i) {
            if (game.faces[i] != i + 1 || game.held[i] != 0) {
                return lineFault(lines, "before the turn's first roll the dice are 12345, none held", why);
            }
        }
    }

    if (!lineStarting(lines, "cursor", &words, why)) {
        return false;
    }
    if (!words.cursor(&game.cursor) || !words.done()) {
        return lineFault(lines, "not a cursor", why);
    }
    // Worked out from the seat to move, not read. The "people" line must therefore be there
    // exactly on a computer's turn; on a person's turn it would be met where the first card
    // belongs and refused.
    game.peoplesCursorAside = isComputers(game, game.seatToMove);
    if (game.peoplesCursorAside) {
        if (!lineStarting(lines, "people", &words, why)) {
            return false;
        }
        if (!words.cursor(&game.peoplesCursor) || !words.done()) {
            return lineFault(lines, "not a cursor", why);
        }
    }
    return true;
}

bool readCards(Lines& lines, KeptGame& game, char (&why)[REASON_BYTES])
{
    Words words{};
    for (int seat = 1; seat <= game.seats; ++seat) {
        if (!lineStarting(lines, "card", &words, why)) {
            return false;
        }
        int number = 0;
        int total = 0;
        // With least and most both `seat`, only that number passes, so the cards must come in seat
        // order with none missing or repeated. Otherwise the word stays empty and fails the next
        // check.
        const std::string_view totalWord = (words.number(seat, seat, &number) ? nextWord(words.rest) : "");
        // The prefix test comes first because substr(6) throws on a word shorter than six
        // characters.
        if (totalWord.substr(0, 6) != "total=" || !readNumber(totalWord.substr(6), 0, 99999, &total)) {
            return lineFault(lines, "not the next seat's card and its total", why);
        }
        CardBoxes& card = game.cards[seat];
        // Cleared first, as addBoxWord adds to the card one box at a time.
        card = CardBoxes{};
        char boxWhy[REASON_BYTES];
        for (std::string_view word = nextWord(words.rest); !word.empty(); word = nextWord(words.rest)) {
            if (!addBoxWord(word, &card, boxWhy)) {
                return lineFault(lines, boxWhy, why);
            }
        }
        if (!reachableBoxes(card, RuleSet::QUINDLE, boxWhy)) {
            return lineFault(lines, boxWhy, why);
        }
        // A second check on the boxes: "total=9 threes=9" agrees, while a changed digit in either
        // number does not.
        if (total != pointsOnCard(card)) {
            std::snprintf(why, sizeof why, "line %d: card %d's boxes add up to %d, not to its total %d", lines.number,
                          seat, pointsOnCard(card), total);
            return false;
        }
    }
    if (!lineStarting(lines, "takenback", &words, why)) {
        return false;
    }
    for (int seat = 1; seat <= game.seats; ++seat) {
        // A computer's limit is 0, so its count must be there but can only be 0.
        if (!words.number(0, isComputers(game, seat) ? 0 : KEPT_TAKEN_BACK_MOST, &game.takenBack[seat])) {
            return lineFault(lines, "a count of boxes taken back for each seat, none for a computer's", why);
        }
    }
    if (!words.done()) {
        return lineFault(lines, "more counts than seats", why);
    }
    return true;
}

// The box that may be taken back, and the count of choices after it.
bool readTakeBackAndCount(Lines& lines, KeptGame& game, char (&why)[REASON_BYTES])
{
    std::string_view line;
    if (!lines.next(&line)) {
        setReason(why, "cut short: no choices line");
        return false;
    }
    Words words{line};
    // The "undo" line is optional, so the line met here may already be the choices line. The test
    // has used up its first word, and the other branch reads the line again from its start.
    game.takeBackPossible = words.keyword("undo");
    if (game.takeBackPossible) {
        if (!words.keyword("held") || !readHolds(nextWord(words.rest), game.takeBackHeld) ||
            !words.keyword("cursor") || !words.cursor(&game.takeBackCursor) || !words.done()) {
            return lineFault(lines, "the box to take back is its holds and its cursor", why);
        }
        if (!lineStarting(lines, "choices", &words, why)) {
            return false;
        }
    } else {
        words = Words{line};
        if (!words.keyword("choices")) {
            return lineFault(lines, "not the choices line that belongs there", why);
        }
    }
    // The upper limit is the size of `game.choices`, which keeps the loop in readChoices inside
    // the array.
    if (!words.number(0, KEPT_CHOICE_CAPACITY, &game.choiceCount) || !words.done()) {
        return lineFault(lines, "the choices are counted 0 to 312", why);
    }
    return true;
}

// Where the game stands as its choices are played again.
struct Replay {
    CardBoxes cards[MAX_SEATS + 1];
    // Seats take turns at one box each, so this seat never has more boxes recorded than another.
    int seat;                         // to move
    int rollsLeft;                    // after the roll the next choice is made on
    bool kept;                        // the turn's last choice was a keep ...
    // Counted by face, entry 0 for the ones; it means something only while `kept` is true.
    std::uint8_t keep[FACE_COUNT];    // ... of these dice, which stay on the table
    // As the seat to move has the fewest boxes, its full card means that every card is full.
    bool over;                        // the seat to move has a full card
};

// Checks one choice against where the game stands, then moves the game on by it. It also fills in
// `line.card`, the card before the choice, which the text leaves out.
bool replayChoice(const KeptGame& game, Replay& replay, RecordLine& line, int number, char (&why)[REASON_BYTES])
{
    // Names the choice by its number, counted from 1, not by its line in the file.
    const auto fault = [&](const char* what) {
        std::snprintf(why, sizeof why, "choice %d: %s", number, what);
        return false;
    };
    if (replay.over) {
        return fault("the game was over before it");
    }
    if (line.seat != replay.seat) {
        return fault("not the seat whose turn it was");
    }
    if (line.rollsLeft != replay.rollsLeft) {
        return fault("not the rolls the turn had left");
    }
    // After keeping two 5s the next dice must show at least two 5s; the others may be anything.
    if (replay.kept && !diceHold(line.faces, replay.keep)) {
        return fault("the dice kept before it are not among its dice");
    }
    // Set for keeps as well as boxes, and before the test for a recorded box below, which reads
    // it.
    line.card = replay.cards[line.seat];
    if (line.choice.kind == ChoiceKind::KEEP) {
        // Past this point a roll remains, so the subtraction below cannot go under 0.
        if (line.rollsLeft == 0) {
            return fault("a keep with no roll left");
        }
        if (!diceHold(line.faces, line.choice.keep)) {
            return fault("it keeps dice it does not show");
        }
        // A turn of three choices runs 2, 1, 0: a keep with 2 left, a keep with 1 left, then a box
        // with 0.
        replay.rollsLeft = line.rollsLeft - 1;
        replay.kept = true;
        std::memcpy(replay.keep, line.choice.keep, sizeof replay.keep);
        return true;
    }
    if ((line.card.recorded & recordedBit(line.choice.category)) != 0) {
        return fault("its box was recorded already");
    }
    // The same function the rules of recording live in, so that a bonus for a further five of a
    // kind is in the replayed card too.
    replay.cards[line.seat] = cardWithBox(line.card, line.faces, line.choice.category);
    replay.seat = nextSeat(game, line.seat);
    replay.rollsLeft = KEPT_ROLLS_PER_TURN - 1;
    // Must be cleared, or the next seat's fresh dice would be measured against this seat's keep.
    replay.kept = false;
    // Looks at the seat now to move, so it has to follow the change of seat.
    replay.over = cardFull(replay.cards[replay.seat]);
    return true;
}

bool readChoices(Lines& lines, KeptGame& game, char (&why)[REASON_BYTES])
{
    Replay replay{};
    replay.seat = 1;
    // A choice is made on dice already rolled, so a turn's first one has 2 rolls left, not 3.
    replay.rollsLeft = KEPT_ROLLS_PER_TURN - 1;
    for (int i = 0; i < game.choiceCount; ++i) {
        std::string_view text;
        if (!lines.next(&text)) {
            setReason(why, "cut short: fewer choices than counted");
            return false;
        }
        RecordLine& line = game.choices[i];
        char lineWhy[REASON_BYTES];
        if (!parseRecordLine(text, &line, lineWhy)) {
            return lineFault(lines, lineWhy, why);
        }
        // Has to come before replayChoice, which overwrites `line.card`: boxes written on the line
        // would otherwise vanish unnoticed.
        if (line.card.recorded != 0) {
            return lineFault(lines, "a choice here is written without the boxes before it", why);
        }
        if (!replayChoice(game, replay, line, i + 1, why)) {
            return false;
        }
    }
    std::string_view end;
    // The comparison is exact. This line shows that the text was not cut off after its last
    // choice, when the count alone might still fit.
    if (!lines.next(&end) || end != END_LINE) {
        setReason(why, "cut short, or more choices than counted: no end line after them");
        return false;
    }
    std::string_view after;
    // Blank lines and comments may still follow, since Lines::next passes over them.
    if (lines.next(&after)) {
        return lineFault(lines, "more after the end line", why);
    }

    if (replay.over) {
        setReason(why, "the game is over: the seat to move has every box recorded");
        return false;
    }
    for (int seat = 1; seat <= game.seats; ++seat) {
        // Ties the two halves of the file together: the cards were read from their own lines, and
        // these come from playing the choices.
        if (!sameCard(replay.cards[seat], game.cards[seat])) {
            std::snprintf(why, sizeof why, "card %d is not the card its choices lead to", seat);
            return false;
        }
    }
    if (replay.seat != game.seatToMove) {
        std::snprintf(why, sizeof why, "the choices leave seat %d to move, not seat %d", replay.seat, game.seatToMove);
        return false;
    }
    // A keep is noted as its roll is taken: after one, the rolls are one fewer and the dice kept
    // still lie on the table. Otherwise the turn has made no choice yet: its first roll is taken or
    // still to take.
    const bool rollsFit = replay.kept ? game.rollsLeft == replay.rollsLeft && diceHold(game.faces, replay.keep)
                                      : game.rollsLeft >= KEPT_ROLLS_PER_TURN - 1;
    if (!rollsFit) {
        setReason(why, "the dice and rolls left are not where the turn's choices leave them");
        return false;
    }
    if (game.takeBackPossible) {
        // With no choices there is no last one; null keeps the index from becoming -1, and the
        // test below checks it before looking inside.
        const RecordLine* last = game.choiceCount > 0 ? &game.choices[game.choiceCount - 1] : nullptr;
        if (last == nullptr || last->choice.kind != ChoiceKind::BOX || isComputers(game, last->seat) ||
            game.rollsLeft != KEPT_ROLLS_PER_TURN) {
            setReason(why, "a box to take back, but the last choice is no person's box with no roll after it");
            return false;
        }
    }
    return true;
}

}  // namespace

CardBoxes cardWithBox(const CardBoxes& card, const std::uint8_t (&faces)[DICE_COUNT], int category)
{
    std::uint8_t counts[FACE_COUNT];
    countFaces(faces, counts);
    const DiceTally tally = tallyCounts(counts);
    // Taken from the card before this box is added, so the five of a kind that first fills QUINDLE
    // does not count as a further one.
    const bool quindleRecorded = (card.recorded & recordedBit(CATEGORY_QUINDLE)) != 0;
    // For five of a kind the first die stands for all: with 44444 the rules ask whether the fours
    // box, numbered like its face, is recorded. 0 marks a face out of range and skips that lookup.
    const int face = faces[0] >= 1 && faces[0] <= FACE_COUNT ? faces[0] : 0;
    // The last argument is false for a QUINDLE box recorded with 0. It compares with >= because
    // earlier bonuses are added into the same box and lift it above QUINDLE_SCORE.
    const FiveOfAKindRules fiveOfAKind =
        fiveOfAKindRules(tally, quindleRecorded, face != 0 && (card.recorded & recordedBit(face)) != 0,
                         quindleRecorded && card.score[CATEGORY_QUINDLE] >= QUINDLE_SCORE);
    CardBoxes after = card;
    // A category that is no box leaves the card as it was, and keeps the writes below inside
    // `score`.
    if (category < CATEGORY_ACES || category > CATEGORY_QUINDLE) {
        return after;
    }
    after.recorded = static_cast<std::uint16_t>(after.recorded | recordedBit(category));
    after.score[category] = static_cast<std::int16_t>(categoryScore(tally, category, fiveOfAKind.joker));
    // The bonus goes into the QUINDLE box whichever box the dice were recorded in.
    if (fiveOfAKind.quindleBonus) {
        after.score[CATEGORY_QUINDLE] = static_cast<std::int16_t>(after.score[CATEGORY_QUINDLE] + QUINDLE_BONUS);
    }
    return after;
}

// Writes the lines in the order parseKeptGame's readers take them; a line added or moved here
// needs the same change there.
int formatKeptGame(const KeptGame& game, char* text, int capacity)
{
    Writer out{text, capacity, 0, false};
    out.add(VERSION_LINE_START);
    out.number(KEPT_GAME_VERSION);
    // Lines::next passes over this line only because it starts with the comment character; its
    // wording is free.
    out.add("\n# The game in progress: GAME SETUP offers to CONTINUE it. It goes as the game ends.\n");
    out.add("seats");
    out.numbers({game.seats});
    out.add(" computers");
    out.numbers({game.computers});
    out.add(" level ");
    // A level out of range is written as "?" so as not to index outside the names; readHeader
    // refuses such a text.
    out.add(game.level >= 1 && game.level <= KEPT_LEVEL_COUNT ? LEVEL_NAMES[game.level] : "?");
    out.add(game.assistOff ? " assist off\n" : " assist on\n");
    out.add("turn");
    out.numbers({game.seatToMove});
    out.add(" rolls");
    out.numbers({game.rollsLeft});
    out.add(" dice ");
    out.digits(game.faces);
    out.add(" held ");
    out.digits(game.held);
    out.add("\ncursor");
    out.cursor(game.cursor);
    // The reader expects this line by the seat to move, not by this flag, so the flag must be set
    // exactly when that seat is a computer's.
    if (game.peoplesCursorAside) {
        out.add("\npeople");
        out.cursor(game.peoplesCursor);
    }
    out.add('\n');
    for (int seat = 1; seat <= game.seats && seat <= MAX_SEATS; ++seat) {
        writeCard(out, seat, game.cards[seat]);
    }
    out.add("takenback");
    for (int seat = 1; seat <= game.seats && seat <= MAX_SEATS; ++seat) {
        out.numbers({game.takenBack[seat]});
    }
    out.add('\n');
    if (game.takeBackPossible) {
        out.add("undo held ");
        out.digits(game.takeBackHeld);
        out.add(" cursor");
        out.cursor(game.takeBackCursor);
        out.add('\n');
    }
    out.add("choices");
    out.numbers({game.choiceCount});
    out.add('\n');
    for (int i = 0; i < game.choiceCount && i < KEPT_CHOICE_CAPACITY; ++i) {
        writeChoice(out, game.choices[i]);
    }
    out.add(END_LINE);
    out.add('\n');
    // On -1 the buffer may hold the parts that fitted, which are no whole game.
    return out.full ? -1 : out.length;
}

bool parseKeptGame(std::string_view text, KeptGame* game, char (&why)[REASON_BYTES])
{
    // The number starts at 0 because Lines::next counts a line before looking at it.
    Lines lines{text, 0};
    *game = KeptGame{};
    // Each reader relies on the ones before: the cards need the seats, and the replay needs the
    // cards, the turn and the choice count. The first failure stops the rest, so `why` keeps its
    // reason.
    return readHeader(lines, *game, why) && readCards(lines, *game, why) && readTakeBackAndCount(lines, *game, why) &&
           readChoices(lines, *game, why);
}
