// Writing and reading the history's lines, word by word, every word in its place; a line that breaks
// any rule is refused with the reason, never half read.
#include "game/engine/game_history.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/engine/advice.h"
#include "game/engine/choice_review.h"
#include "game/engine/computer_player.h"
#include "game/engine/final_standings.h"

namespace {

constexpr std::string_view END_WORDS[] = {"", "all", "quit", "escape", "givenup"};  // by GameEnd
constexpr std::string_view LEVEL_WORDS[] = {"person", "easy", "good", "best"};      // by level
constexpr int HIGHEST_LEVEL = static_cast<int>(ComputerLevel::BEST);
constexpr const char* SEAT_WORDS[] = {"",     "ONE", "TWO",   "THREE", "FOUR",
                                      "FIVE", "SIX", "SEVEN", "EIGHT"};

// Bounds no real game comes near, which keep every sum of 10,000 games far from overflowing.
constexpr std::int32_t MOST_POINTS = 99999;       // a total
constexpr std::int32_t MOST_CHOICES = 999;        // a game holds 39 at most
constexpr std::int64_t MOST_UNITS = 999999999;    // a figure in 1/TABLE_SCALE of a point
constexpr int EXACT_DECIMALS = 7;                 // 1/128 = 0.0078125
constexpr std::int32_t UNIT_IN_DECIMALS = 78125;  // 10^7 / TABLE_SCALE

static_assert(TABLE_SCALE == 128, "the exact decimals are those of 1/128");

void setReason(char (&why)[REASON_BYTES], const char* reason) { std::snprintf(why, sizeof why, "%s", reason); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Searches and comparisons of a few letters, written out: on the handheld a call into the C
// library's costs more than the few letters of a history's word, and a history is read 10,000 lines
// at a time.
std::size_t placeIn(std::string_view word, char wanted)
{
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == wanted) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool sameLetters(const char* a, const char* b, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

bool same(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && sameLetters(a.data(), b.data(), a.size());
}

// A whole number of at most `digits` digits, no sign.
bool readWhole(std::string_view word, int digits, std::int64_t* number)
{
    if (word.empty() || static_cast<int>(word.size()) > digits) {
        return false;
    }
    std::int64_t value = 0;
    for (char c : word) {
        if (!isDigit(c)) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    *number = value;
    return true;
}

bool readBounded(std::string_view word, std::int64_t most, std::int32_t* number)
{
    std::int64_t value = 0;
    if (!readWhole(word, 9, &value) || value > most) {
        return false;
    }
    *number = static_cast<std::int32_t>(value);
    return true;
}

// A figure as exactPointsText writes it: an optional minus, the whole points, and up to seven
// decimals that are a whole number of 1/128.
bool readExactPoints(std::string_view word, std::int64_t* units)
{
    const bool negative = !word.empty() && word[0] == '-';
    if (negative) word.remove_prefix(1);
    const std::size_t dot = placeIn(word, '.');
    std::int64_t whole = 0;
    if (!readWhole(word.substr(0, dot), 7, &whole)) {
        return false;
    }
    std::int32_t decimals = 0;  // at most seven digits: 32 bits, whose division the handheld does faster
    if (dot != std::string_view::npos) {
        const std::string_view fraction = word.substr(dot + 1);
        std::int64_t digits = 0;
        if (fraction.empty() || fraction.back() == '0' || !readWhole(fraction, EXACT_DECIMALS, &digits)) {
            return false;  // as written: no trailing zero, and a dot only before a decimal
        }
        decimals = static_cast<std::int32_t>(digits);
        for (std::size_t i = fraction.size(); i < EXACT_DECIMALS; ++i) decimals *= 10;
        if (decimals % UNIT_IN_DECIMALS != 0) {
            return false;
        }
    }
    const std::int64_t magnitude = whole * TABLE_SCALE + decimals / UNIT_IN_DECIMALS;
    if (magnitude > MOST_UNITS || (negative && magnitude == 0)) {
        return false;
    }
    *units = negative ? -magnitude : magnitude;
    return true;
}

// ---- The words of a line ------------------------------------------------------------------------

// A line cut into its words, once: blanks part them, but not inside the name's quotes. The longest
// line has 76 words: the date, the time, end= and winner=, then eight people's nine.
constexpr int MOST_WORDS = 80;

struct Words {
    // Where each word lies: filled as the line is cut, never read beyond `count`.
    const char* starts[MOST_WORDS];
    std::uint16_t sizes[MOST_WORDS];
    int count = 0;
    int at = 0;
    bool tooMany = false;
    bool control = false;  // a byte below the blank, a tab or a NUL, outside a name's quotes

    explicit Words(std::string_view text)
    {
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            if (*p == ' ') {
                ++p;
                continue;
            }
            const char* const start = p;
            if (end - p > 6 && sameLetters(p, "name=\"", 6)) {
                // A name: its blanks are its own, up to the closing quote; a quote or a backslash
                // after a backslash is one of its letters. No other word holds a quote.
                p += 6;
                while (p < end && *p != '"') {
                    control = control || static_cast<unsigned char>(*p) < 0x20;
                    p += *p == '\\' && p + 1 < end ? 2 : 1;
                }
                p += p < end ? 1 : 0;
            }
            while (p < end && *p != ' ') {
                while (p < end && static_cast<unsigned char>(*p) > ' ') ++p;  // the letters of a word
                if (p < end && *p != ' ') {
                    control = true;
                    ++p;
                }
            }
            if (count == MOST_WORDS) {
                tooMany = true;
                return;
            }
            starts[count] = start;
            sizes[count] = static_cast<std::uint16_t>(p - start);
            ++count;
        }
    }

    bool atEnd() const { return at >= count; }

    // The next word, empty at the end.
    std::string_view next()
    {
        if (at >= count) {
            return std::string_view();
        }
        const std::string_view word(starts[at], sizes[at]);
        ++at;
        return word;
    }

    // The value of the next word if it is KEY=VALUE with this key, else false.
    bool value(std::string_view key, std::string_view* found)
    {
        if (!comesNext(key)) {
            ++at;
            return false;
        }
        *found = std::string_view(starts[at] + key.size() + 1, sizes[at] - key.size() - 1);
        ++at;
        return true;
    }

    // Whether the next word is KEY=VALUE with this key, leaving it unread either way.
    bool comesNext(std::string_view key) const
    {
        return at < count && sizes[at] > key.size() && starts[at][key.size()] == '=' &&
               sameLetters(starts[at], key.data(), key.size());
    }
};

// A line written piece by piece; `fits` turns false, for good, at the first piece with no room.
struct LineText {
    char* text;
    int length;
    bool fits;

    __attribute__((format(printf, 2, 3))) void put(const char* format, ...)
    {
        if (!fits) {
            return;
        }
        const int room = HISTORY_LINE_BYTES - length;
        std::va_list pieces;
        va_start(pieces, format);
        const int written = std::vsnprintf(text + length, static_cast<std::size_t>(room), format, pieces);
        va_end(pieces);
        fits = written >= 0 && written < room;
        length = fits ? length + written : length;
    }
};

int hexDigit(char c)
{
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A name as written: in double quotes, a quote or a backslash after a backslash, any other byte
// outside the printable ASCII as \xHH.
bool readName(std::string_view word, char (&name)[HISTORY_NAME_BYTES])
{
    if (word.size() < 2 || word.front() != '"' || word.back() != '"') {
        return false;
    }
    word = word.substr(1, word.size() - 2);
    int length = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
            return false;
        }
        if (c == '\\') {
            if (i + 1 < word.size() && (word[i + 1] == '"' || word[i + 1] == '\\')) {
                c = word[++i];
            } else if (i + 3 < word.size() && word[i + 1] == 'x' && hexDigit(word[i + 2]) >= 0 &&
                       hexDigit(word[i + 3]) >= 0) {
                c = static_cast<char>(hexDigit(word[i + 2]) * 16 + hexDigit(word[i + 3]));
                i += 3;
                if (c == '\0' || (c >= 0x20 && c <= 0x7E)) {
                    return false;  // a NUL ends no name, and a printable byte is written as itself
                }
            } else {
                return false;
            }
        }
        if (length == HISTORY_NAME_BYTES - 1) {
            return false;
        }
        name[length++] = c;
    }
    name[length] = '\0';
    return true;
}

int writeName(const char* name, char* text, int room)
{
    int length = 0;
    auto put = [&](const char* piece) {
        const int written = std::snprintf(text + length, static_cast<std::size_t>(room - length), "%s", piece);
        length += written < room - length ? written : room - length - 1;
    };
    put("\"");
    for (const char* c = name; *c != '\0'; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        char piece[8];
        if (byte == '"' || byte == '\\') {
            std::snprintf(piece, sizeof piece, "\\%c", byte);
        } else if (byte < 0x20 || byte > 0x7E) {
            std::snprintf(piece, sizeof piece, "\\x%02x", byte);
        } else {
            std::snprintf(piece, sizeof piece, "%c", byte);
        }
        put(piece);
    }
    put("\"");
    return length;
}

int wordIndex(std::string_view word, const std::string_view* words, int first, int last)
{
    for (int i = first; i <= last; ++i) {
        if (same(word, words[i])) {
            return i;
        }
    }
    return -1;
}

bool readDate(std::string_view date, std::string_view time, HistoryGame* game)
{
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || time.size() != 5 || time[2] != ':' ||
        !readWhole(date.substr(0, 4), 4, &year) || !readWhole(date.substr(5, 2), 2, &month) ||
        !readWhole(date.substr(8, 2), 2, &day) || !readWhole(time.substr(0, 2), 2, &hour) ||
        !readWhole(time.substr(3, 2), 2, &minute) || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59) {
        return false;
    }
    game->year = static_cast<int>(year);
    game->month = static_cast<int>(month);
    game->day = static_cast<int>(day);
    game->hour = static_cast<int>(hour);
    game->minute = static_cast<int>(minute);
    return true;
}

// "30/41": the choices that were the best, of all.
bool readBest(std::string_view word, HistorySeat& seat)
{
    const std::size_t slash = placeIn(word, '/');
    return slash != std::string_view::npos && readBounded(word.substr(0, slash), MOST_CHOICES, &seat.matched) &&
           readBounded(word.substr(slash + 1), MOST_CHOICES, &seat.choices) && seat.matched <= seat.choices;
}

// Whether the word is the mean loss per choice as meanLossText writes it for the seat: the whole
// points without a leading zero, then three decimals, rounded half up. Worked in numbers, for a
// history of 10,000 games is read at once.
bool isMeanLoss(std::string_view word, const HistorySeat& seat)
{
    const std::size_t dot = placeIn(word, '.');
    std::int64_t whole = 0;
    std::int64_t decimals = 0;
    if (dot == std::string_view::npos || dot == 0 || (word[0] == '0' && dot > 1) || word.size() - dot != 4 ||
        !readWhole(word.substr(0, dot), 12, &whole) || !readWhole(word.substr(dot + 1), 3, &decimals)) {
        return false;
    }
    // mean = (2000 given + d) / 2d, rounded down, where d = 128 choices: told by two products, not a
    // division (a 64-bit one is a long call on the handheld).
    const std::int64_t perChoice = std::int64_t{TABLE_SCALE} * (seat.choices > 0 ? seat.choices : 1);
    const std::int64_t mean = whole * 1000 + decimals;
    const std::int64_t twice = 2000 * seat.givenAway + perChoice;
    return 2 * perChoice * mean <= twice && twice < 2 * perChoice * (mean + 1);
}

const char* meanLoss(const HistorySeat& seat, char (&text)[POINTS_TEXT_BYTES])
{
    SeatReview review{};
    review.choices = seat.choices;
    review.lossTotal = seat.givenAway;
    return meanLossText(review, text);
}

// A person's words after the total; false with the reason for the first that is wrong.
bool readPerson(Words& words, HistorySeat& seat, char (&why)[REASON_BYTES])
{
    std::string_view value;
    if (words.comesNext("given")) {
        seat.reviewed = true;
        if (!words.value("given", &value) || !readExactPoints(value, &seat.givenAway) || seat.givenAway < 0) {
            setReason(why, "given= is not what the choices gave away");
            return false;
        }
        if (!words.value("best", &value) || !readBest(value, seat)) {
            setReason(why, "best= is not the choices that were the best, of all, as 30/41");
            return false;
        }
        if (!words.value("mean", &value) || !isMeanLoss(value, seat)) {
            setReason(why, "mean= is not the loss per choice that given= and best= make");
            return false;
        }
        if (words.comesNext("dice")) {
            seat.split = true;
            if (!words.value("dice", &value) || !readExactPoints(value, &seat.dice)) {
                setReason(why, "dice= is not what the dice gave");
                return false;
            }
        }
    }
    std::int64_t count = 0;
    if (!words.value("bonus", &value) || (!same(value, "yes") && !same(value, "no"))) {
        setReason(why, "bonus= is not yes or no");
        return false;
    }
    seat.upperBonus = same(value, "yes");
    if (!words.value("quindles", &value) || !readWhole(value, 2, &count) || count > CATEGORY_COUNT) {
        setReason(why, "quindles= is not a count of five of a kinds, 0 to 13");
        return false;
    }
    seat.quindles = static_cast<std::int32_t>(count);
    if (!words.value("name", &value) || !readName(value, seat.name)) {
        setReason(why, "name= is not a name in quotes of up to 19 characters");
        return false;
    }
    return true;
}

}  // namespace

int peopleIn(const HistoryGame& game)
{
    int people = 0;
    for (int seat = 1; seat <= game.seatCount && seat <= MAX_SEATS; ++seat) {
        people += game.seats[seat].level == PERSON_SEAT ? 1 : 0;
    }
    return people;
}

int winnerByTotals(const HistoryGame& game)
{
    if (game.end != GameEnd::ALL_BOXES || game.seatCount < 1) {
        return NO_WINNER;
    }
    std::int64_t totals[MAX_SEATS + 1]{};
    for (int seat = 1; seat <= game.seatCount && seat <= MAX_SEATS; ++seat) totals[seat] = game.seats[seat].total;
    const Standings standings = rankSeats(totals, game.seatCount);
    return standings.leaders > 1 ? TIE_FOR_FIRST : standings.seat[0];
}

void computerSeatName(int seat, char (&name)[HISTORY_NAME_BYTES])
{
    std::snprintf(name, sizeof name, "CPU %s", seat >= 1 && seat <= MAX_SEATS ? SEAT_WORDS[seat] : "");
}

void setSeatName(HistorySeat& seat, std::string_view name)
{
    std::size_t length = 0;
    while (length < name.size() && length < HISTORY_NAME_BYTES - 1 && name[length] != '\0') ++length;
    std::memcpy(seat.name, name.data(), length);
    seat.name[length] = '\0';
}

const char* exactPointsText(std::int64_t units, char (&text)[EXACT_POINTS_BYTES])
{
    const bool negative = units < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    const std::uint64_t whole = magnitude / TABLE_SCALE;
    std::uint64_t decimals = (magnitude % TABLE_SCALE) * UNIT_IN_DECIMALS;
    int digits = EXACT_DECIMALS;
    while (digits > 0 && decimals % 10 == 0) {
        decimals /= 10;
        --digits;
    }
    if (digits == 0) {
        std::snprintf(text, sizeof text, "%s%llu", negative ? "-" : "", static_cast<unsigned long long>(whole));
    } else {
        std::snprintf(text, sizeof text, "%s%llu.%0*llu", negative ? "-" : "", static_cast<unsigned long long>(whole),
                      digits, static_cast<unsigned long long>(decimals));
    }
    return text;
}

int formatHistoryLine(const HistoryGame& game, char (&text)[HISTORY_LINE_BYTES])
{
    const int endIndex = static_cast<int>(game.end);
    if (game.seatCount < 1 || game.seatCount > MAX_SEATS || endIndex < 1 || endIndex > 4 ||
        game.winner < TIE_FOR_FIRST || game.winner > game.seatCount) {
        return -1;
    }
    LineText line{text, 0, true};
    line.put("%04d-%02d-%02d %02d:%02d end=%s", game.year, game.month, game.day, game.hour, game.minute,
             END_WORDS[endIndex].data());
    if (game.winner == TIE_FOR_FIRST) {
        line.put(" winner=tie");
    } else if (game.winner == NO_WINNER) {
        line.put(" winner=none");
    } else {
        line.put(" winner=%d", game.winner);
    }
    for (int index = 1; index <= game.seatCount && line.fits; ++index) {
        const HistorySeat& seat = game.seats[index];
        if (seat.level > HIGHEST_LEVEL || seat.total < 0 || seat.total > MOST_POINTS) {
            return -1;
        }
        line.put(" seat=%s total=%d", LEVEL_WORDS[seat.level].data(), static_cast<int>(seat.total));
        if (seat.level != PERSON_SEAT) {
            continue;
        }
        char figure[EXACT_POINTS_BYTES];
        if (seat.reviewed) {
            if (seat.givenAway < 0 || seat.givenAway > MOST_UNITS || seat.matched < 0 || seat.matched > seat.choices ||
                seat.choices > MOST_CHOICES) {
                return -1;
            }
            char mean[POINTS_TEXT_BYTES];
            line.put(" given=%s best=%d/%d mean=%s", exactPointsText(seat.givenAway, figure),
                     static_cast<int>(seat.matched), static_cast<int>(seat.choices), meanLoss(seat, mean));
            if (seat.split) {
                if (seat.dice < -MOST_UNITS || seat.dice > MOST_UNITS) {
                    return -1;
                }
                line.put(" dice=%s", exactPointsText(seat.dice, figure));
            }
        }
        if (seat.quindles < 0 || seat.quindles > CATEGORY_COUNT) {
            return -1;
        }
        line.put(" bonus=%s quindles=%d name=", seat.upperBonus ? "yes" : "no", static_cast<int>(seat.quindles));
        if (line.fits) {
            char name[HISTORY_NAME_BYTES];
            std::snprintf(name, sizeof name, "%s", seat.name);  // NUL-terminated whatever the field holds
            char quoted[4 * HISTORY_NAME_BYTES + 3];
            writeName(name, quoted, static_cast<int>(sizeof quoted));
            line.put("%s", quoted);
        }
    }
    return line.fits ? line.length : -1;
}

bool parseHistoryLine(std::string_view text, HistoryGame* game, char (&why)[REASON_BYTES])
{
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    if (text.size() >= HISTORY_LINE_BYTES) {
        setReason(why, "longer than any line of the history");
        return false;
    }

    // Read straight into the caller's game, each seat cleared as it comes: a history is read 10,000
    // lines at a time.
    HistoryGame& read = *game;
    read.seatCount = 0;
    read.winner = NO_WINNER;
    Words words(text);
    if (words.control) {
        setReason(why, "holds a NUL byte, a tab or another control character");
        return false;
    }
    if (words.tooMany) {
        setReason(why, "more words than eight seats make");
        return false;
    }
    const std::string_view date = words.next();
    const std::string_view time = words.next();
    if (!readDate(date, time, &read)) {
        setReason(why, "does not start with the date and time, as 2026-12-17 18:42");
        return false;
    }
    std::string_view value;
    const int end = words.value("end", &value) ? wordIndex(value, END_WORDS, 1, 4) : -1;
    if (end < 0) {
        setReason(why, "end= is not all, quit, escape or givenup");
        return false;
    }
    read.end = static_cast<GameEnd>(end);
    std::int64_t winner = 0;
    if (!words.value("winner", &value)) {
        setReason(why, "the winner is missing after end=");
        return false;
    }
    if (same(value, "tie")) {
        read.winner = TIE_FOR_FIRST;
    } else if (same(value, "none")) {
        read.winner = NO_WINNER;
    } else if (readWhole(value, 1, &winner) && winner >= 1) {
        read.winner = static_cast<int>(winner);
    } else {
        setReason(why, "winner= is not a seat, tie or none");
        return false;
    }
    // The seats, each from its seat= word.
    while (!words.atEnd()) {
        if (read.seatCount == MAX_SEATS) {
            setReason(why, "more than eight seats");
            return false;
        }
        HistorySeat& seat = read.seats[++read.seatCount];
        seat = HistorySeat{};
        const int level = words.value("seat", &value) ? wordIndex(value, LEVEL_WORDS, 0, HIGHEST_LEVEL) : -1;
        if (level < 0) {
            setReason(why, "a seat does not start with seat=person, easy, good or best");
            return false;
        }
        seat.level = static_cast<std::uint8_t>(level);
        if (!words.value("total", &value) || !readBounded(value, MOST_POINTS, &seat.total)) {
            setReason(why, "total= is not a seat's total");
            return false;
        }
        if (seat.level == PERSON_SEAT && !readPerson(words, seat, why)) {
            return false;
        }
    }
    if (read.seatCount == 0) {
        setReason(why, "no seat");
        return false;
    }
    if (read.winner > read.seatCount || (read.end != GameEnd::ALL_BOXES && read.winner != NO_WINNER)) {
        setReason(why, "winner= names no seat of the game, or a winner of a game not played out");
        return false;
    }
    return true;
}

HistoryVersion historyVersionOf(std::string_view firstLine)
{
    if (!firstLine.empty() && firstLine.back() == '\r') {
        firstLine.remove_suffix(1);
    }
    if (firstLine == HISTORY_VERSION_LINE) {
        return HistoryVersion::THIS_ONE;
    }
    const bool versionWord = firstLine.size() > HISTORY_VERSION_WORD.size() &&
                             firstLine.substr(0, HISTORY_VERSION_WORD.size()) == HISTORY_VERSION_WORD &&
                             firstLine[HISTORY_VERSION_WORD.size()] == ' ';
    return versionWord ? HistoryVersion::LATER : HistoryVersion::NONE;
}
