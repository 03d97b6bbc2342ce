// Summing the history as it is read, and the figures in words and in the charts' numbers.
#include "game/engine/history_figures.h"

#include <cstring>
#include <string_view>

#include "game/engine/advice.h"
#include "game/engine/final_standings.h"

namespace {

// Entry 0 is null because level 0 is a person's seat, so code that prints a name has to start at
// level 1, as soloSummary does.
constexpr const char* LEVEL_NAMES[] = {nullptr, "EASY", "GOOD", "BEST"};  // by ComputerLevel
constexpr std::size_t READ_CHUNK_BYTES = 16384;

// numerator / denominator (both at least 0, the denominator above it) to the nearest, halves up.
std::int64_t rounded(std::int64_t numerator, std::int64_t denominator)
{
    // Adding half the denominator before the integer division rounds to nearest: 5 / 2 gives (10 +
    // 2) / 4 = 3, and 7 / 3 gives (14 + 3) / 6 = 2. A negative numerator would be cut toward zero
    // instead, hence the precondition.
    return (2 * numerator + denominator) / (2 * denominator);
}

// A figure in tenths ("231.4"), hundredths ("-12.27", with `plus` "+3.05") or whole.
void tenthsText(std::int64_t tenths, char (&text)[FIGURE_VALUE_BYTES])
{
    // Needs tenths of at least 0, since the remainder of a negative number carries its own sign
    // into the decimals.
    std::snprintf(text, sizeof text, "%lld.%lld", static_cast<long long>(tenths / 10), static_cast<long long>(tenths % 10));
}

void hundredths(std::int64_t value, bool plus, char (&text)[FIGURE_VALUE_BYTES])
{
    char figure[HUNDREDTHS_TEXT_BYTES];
    std::snprintf(text, sizeof text, "%s", hundredthsText(value, plus, figure));
}

// The row returned lies inside `lines`, so it stays put while further rows are added; soloSummary
// holds two rows at once that way.
FigureLine& addLine(FigureLines& lines, const char* label)
{
    // Once the array is full, the last row is reused and the count stays at FIGURE_LINES_MOST, so
    // an extra row replaces the last one instead of writing past the end.
    FigureLine& line = lines.lines[lines.count < FIGURE_LINES_MOST ? lines.count++ : FIGURE_LINES_MOST - 1];
    line = FigureLine{};
    std::snprintf(line.label, sizeof line.label, "%s", label);
    return line;
}

void addCount(FigureLines& lines, const char* label, std::int64_t count)
{
    std::snprintf(addLine(lines, label).value, FIGURE_VALUE_BYTES, "%lld", static_cast<long long>(count));
}

// "45 %" beside "best play 68 %"; a dash before any game.
void addRate(FigureLines& lines, const char* label, std::int64_t count, std::int64_t games, int bestPlay)
{
    FigureLine& line = addLine(lines, label);
    if (games > 0) {
        std::snprintf(line.value, sizeof line.value, "%lld %%", static_cast<long long>(rounded(100 * count, games)));
    } else {
        std::snprintf(line.value, sizeof line.value, "-");
    }
    std::snprintf(line.beside, sizeof line.beside, "best play %d %%", bestPlay);
}

bool isBlankLine(std::string_view line)
{
    for (char c : line) {
        if (c != ' ' && c != '\r') {
            return false;
        }
    }
    return true;
}

// The level of the computers a person played against: the strongest, where a game had several.
int opponentsLevel(const HistoryGame& game)
{
    // Starts at 0, the same value as PERSON_SEAT, so a game without computers returns PERSON_SEAT.
    // With seats at levels 0, 1 and 3 the result is 3, and the game counts under that level alone.
    int level = 0;
    for (int seat = 1; seat <= game.seatCount; ++seat) {
        level = game.seats[seat].level > level ? game.seats[seat].level : level;
    }
    return level;
}

// `person` is the seat of the game's one person. A game left early adds to leftEarly and to no
// other figure, so the means and rates rest on finished games.
void addSoloGame(SoloFigures& solo, const HistoryGame& game, int person)
{
    if (game.end != GameEnd::ALL_BOXES) {
        ++solo.leftEarly;
        return;
    }
    const HistorySeat& seat = game.seats[person];
    ++solo.finished;
    solo.totalSum += seat.total;
    solo.best = seat.total > solo.best ? seat.total : solo.best;
    ++solo.spread[spreadBin(seat.total)];
    solo.upperBonuses += seat.upperBonus ? 1 : 0;
    solo.quindleGames += seat.quindles > 0 ? 1 : 0;
    const int level = opponentsLevel(game);
    if (level == PERSON_SEAT) {
        ++solo.alone;
    } else {
        // A tie for first may be between computers, so the person's total is compared with the
        // highest. With the person at 230 and two computers at 245, the winner is TIE_FOR_FIRST,
        // yet the game is a loss for the person.
        std::int32_t highest = 0;
        for (int other = 1; other <= game.seatCount; ++other) {
            highest = game.seats[other].total > highest ? game.seats[other].total : highest;
        }
        LevelRecord& record = solo.against[level];
        if (game.winner == person) {
            ++record.wins;
        } else if (game.winner == TIE_FOR_FIRST && seat.total == highest) {
            ++record.ties;
        } else {
            ++record.losses;
        }
    }
    // Games without a valued split still count in the figures above but stay out of the curve. The
    // test on choices keeps games with nothing to average over out of it too.
    if (seat.reviewed && seat.split && seat.choices > 0) {
        // The curve is a ring of the latest CURVE_GAMES games. Until it is full, this is the next
        // free entry; once full, it equals curveStart, so the oldest game is overwritten and the
        // start then moves on by one.
        const int at = (solo.curveStart + solo.curveCount) % CURVE_GAMES;
        solo.curve[at] = CurveGame{seat.givenAway, seat.choices, seat.total};
        if (solo.curveCount < CURVE_GAMES) {
            ++solo.curveCount;
        } else {
            solo.curveStart = (solo.curveStart + 1) % CURVE_GAMES;
        }
    }
}

void addTogetherGame(TogetherFigures& together, const HistoryGame& game)
{
    if (game.end != GameEnd::ALL_BOXES) {
        ++together.leftEarly;
        return;
    }
    ++together.finished;
    together.seats = game.seatCount > together.seats ? game.seatCount : together.seats;
    // Wins are kept by seat number, not by name. Each finished game overwrites the names of its
    // seats, so a seat shows the name from the last game read that had it.
    for (int seat = 1; seat <= game.seatCount; ++seat) {
        if (game.seats[seat].level == PERSON_SEAT) {
            std::snprintf(together.names[seat], HISTORY_NAME_BYTES, "%s", game.seats[seat].name);
        } else {
            computerSeatName(seat, together.names[seat]);
        }
    }
    if (game.winner == TIE_FOR_FIRST) {
        ++together.ties;
    } else if (game.winner >= 1 && game.winner <= MAX_SEATS) {
        ++together.wins[game.winner];
    }
}

// The first line break from `at`, or nullptr. Looked for four bytes at a time, by hand: the C
// library's search costs the handheld more on a line of a hundred or two bytes, and a history is
// read 10,000 lines at once.
const char* lineBreak(const char* at, const char* end)
{
    constexpr std::uint32_t ONES = 0x01010101u;
    constexpr std::uint32_t HIGHS = 0x80808080u;
    // The multiplication puts the line break's code, 10, into each of the four bytes: 0x0A0A0A0A.
    constexpr std::uint32_t BREAKS = ONES * '\n';
    // Steps byte by byte to a multiple of four, because the load below promises the compiler an
    // aligned address.
    for (; at < end && reinterpret_cast<std::uintptr_t>(at) % 4 != 0; ++at) {
        if (*at == '\n') {
            return at;
        }
    }
    while (end - at >= 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, __builtin_assume_aligned(at, 4), sizeof word);  // one aligned load
        word ^= BREAKS;  // a line break is now a zero byte
        // Nonzero exactly when some byte of the word is zero: subtracting 1 from a zero byte sets
        // its high bit, and ~word drops bytes whose high bit was set already. A borrow can also
        // mark a byte above the zero one, so the test tells that a break is there, not where.
        if (((word - ONES) & ~word & HIGHS) != 0) {
            break;
        }
        at += 4;
    }
    // Finds the exact break in the word that ended the loop above, or searches the last bytes,
    // fewer than four, that made no whole word.
    for (; at < end; ++at) {
        if (*at == '\n') {
            return at;
        }
    }
    return nullptr;
}

// One line of the stream, without its line break. The first line may be the version line.
struct Reading {
    HistoryFigures& figures;
    DamagedLineReport report;
    void* context;
    long long lineNumber;
    bool stop;

    void damaged(const char* why)
    {
        ++figures.damaged;
        if (report != nullptr) {
            report(context, lineNumber, why);
        }
    }

    void line(std::string_view text, bool tooLong)
    {
        // Blank, comment and damaged lines are counted too, so a reported number is the line's
        // place in the file.
        ++lineNumber;
        if (lineNumber == 1 && !tooLong) {
            const HistoryVersion version = historyVersionOf(text);
            if (version == HistoryVersion::THIS_ONE) {
                return;
            }
            // Setting `stop` ends both loops of readHistory, so nothing after a later game's
            // version line is read. Without any version line, the first line goes on to be read
            // like the others.
            if (version == HistoryVersion::LATER) {
                figures.later = true;
                stop = true;
                return;
            }
        }
        // Comes before any parsing, because the text of a line too long for the buffer may be just
        // its beginning, or empty.
        if (tooLong) {
            damaged("longer than any line of the history");
            return;
        }
        // The blank test has to come first: an empty line counts as blank, and has no text[0] to
        // look at.
        if (isBlankLine(text) || text[0] == '#') {
            return;
        }
        HistoryGame game;  // the parse sets what the figures read: the seats it found, and theirs
        char why[REASON_BYTES];
        if (parseHistoryLine(text, &game, why)) {
            addToFigures(figures, game);
        } else {
            damaged(why);
        }
    }
};

}  // namespace

int spreadBin(std::int32_t total)
{
    // Totals below 0 go into the first bin and totals past the last bin into the last, so the
    // result can index the spread directly.
    const int bin = total < 0 ? 0 : total / SPREAD_BIN_POINTS;
    return bin < SPREAD_BINS ? bin : SPREAD_BINS - 1;
}

void addToFigures(HistoryFigures& figures, const HistoryGame& game)
{
    ++figures.games;
    int person = 0;
    // Counting down leaves the lowest seat a person plays. It is used when there is exactly one
    // person, and is then that person's seat.
    for (int seat = game.seatCount; seat >= 1; --seat) {
        person = game.seats[seat].level == PERSON_SEAT ? seat : person;
    }
    const int people = peopleIn(game);
    if (people == 0) {
        ++figures.watched;
    } else if (people == 1) {
        addSoloGame(figures.solo, game, person);
    } else {
        addTogetherGame(figures.together, game);
    }
}

// Starts the figures afresh, then passes each line to Reading. Returns false on a read error; a
// later game's file returns true with figures.later set, so a caller has to look at that as well.
bool readHistory(std::FILE* stream, HistoryFigures& figures, DamagedLineReport damagedLine, void* context)
{
    figures = HistoryFigures{};
    Reading reading{figures, damagedLine, context, 0, false};
    char chunk[READ_CHUNK_BYTES];
    char line[HISTORY_LINE_BYTES];
    // `line`, `length` and `tooLong` carry a line across chunks. If a chunk ends 60 bytes into a
    // 150-byte line, those 60 are kept, and the next chunk's 90 are joined to them before the line
    // is read.
    std::size_t length = 0;
    bool tooLong = false;
    std::size_t got = 0;
    while (!reading.stop && (got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) {
        const char* at = chunk;
        const char* const end = chunk + got;
        while (at < end && !reading.stop) {
            const char* const lineEnd = lineBreak(at, end);
            const std::size_t piece = static_cast<std::size_t>((lineEnd != nullptr ? lineEnd : end) - at);
            // Both tests are needed to know that no earlier piece is pending: a first piece too
            // big for the buffer sets tooLong and leaves length at 0.
            if (lineEnd != nullptr && length == 0 && !tooLong) {
                // A line whole in the chunk is read where it lies.
                reading.line(std::string_view(at, piece), piece >= sizeof line);
                at = lineEnd + 1;
                continue;
            }
            // A piece is copied whole or not at all. After one that does not fit, the rest of the
            // line is dropped up to its break, and the line is then reported once.
            if (!tooLong && length + piece <= sizeof line) {
                std::memcpy(line + length, at, piece);
                length += piece;
            } else {
                tooLong = true;
            }
            if (lineEnd == nullptr) {
                break;  // the line goes on in the next chunk
            }
            reading.line(std::string_view(line, length), tooLong);
            length = 0;
            tooLong = false;
            at = lineEnd + 1;
        }
    }
    // A file that ends in a line break leaves both clear, so no empty extra line is counted.
    if (!reading.stop && (length > 0 || tooLong)) {
        reading.line(std::string_view(line, length), tooLong);  // the last line, without its break
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
    return reading.stop || std::ferror(stream) == 0;
}

FigureLines soloSummary(const SoloFigures& solo)
{
    FigureLines lines{};
    addCount(lines, "Games played", solo.finished);
    if (solo.leftEarly > 0) {
        addCount(lines, "Left before the end", solo.leftEarly);
    }
    // Both rows are added before the test, so they appear, with dashes, even when no game is
    // finished and a mean would divide by zero.
    FigureLine& mean = addLine(lines, "Mean total");
    FigureLine& best = addLine(lines, "Best total");
    if (solo.finished > 0) {
        // Totals of 231, 232 and 231 sum to 694; 6940 / 3 rounds to 2313 tenths, shown as "231.3".
        tenthsText(rounded(10 * solo.totalSum, solo.finished), mean.value);
        std::snprintf(best.value, sizeof best.value, "%d", static_cast<int>(solo.best));
    } else {
        std::snprintf(mean.value, sizeof mean.value, "-");
        std::snprintf(best.value, sizeof best.value, "-");
    }
    addCount(lines, "Played alone", solo.alone);
    for (int level = 1; level <= static_cast<int>(ComputerLevel::BEST); ++level) {
        char label[FIGURE_LABEL_BYTES];
        std::snprintf(label, sizeof label, "Against %s", LEVEL_NAMES[level]);
        FigureLine& line = addLine(lines, label);
        line.level = static_cast<std::uint8_t>(level);
        const LevelRecord& record = solo.against[level];
        char ties[32] = "";
        if (record.ties > 0) {
            std::snprintf(ties, sizeof ties, ", tied %lld", static_cast<long long>(record.ties));
        }
        std::snprintf(line.value, sizeof line.value, "won %lld, lost %lld%s", static_cast<long long>(record.wins),
                      static_cast<long long>(record.losses), ties);
    }
    addRate(lines, "Upper bonus", solo.upperBonuses, solo.finished, BEST_PLAY_UPPER_BONUS_PERCENT);
    addRate(lines, "QUINDLE scored", solo.quindleGames, solo.finished, BEST_PLAY_QUINDLE_PERCENT);
    return lines;
}

FigureLines curveSplit(const SoloFigures& solo)
{
    FigureLines lines{};
    CurveGame games[CURVE_GAMES];
    const int count = curveGames(solo, games);
    // Without games there are no rows at all, and the divisions by count below are never reached.
    if (count == 0) {
        return lines;
    }
    std::int64_t given = 0;
    std::int64_t totals = 0;
    for (int i = 0; i < count; ++i) {
        given += games[i].givenAway;
        totals += games[i].total;
    }
    // Shown as a game's split is: the expectation and the points given away each to the nearest
    // hundredth, the dice's share the rest, so that the figures shown add up to the mean shown.
    const std::int64_t expected = rounded(100 * BEST_PLAY_EXPECTED, TABLE_SCALE);
    // The mean given away per game, in hundredths of a point. The scale is widened to 64 bits
    // before it is multiplied by the count.
    const std::int64_t givenAway = rounded(100 * given, std::int64_t{TABLE_SCALE} * count);
    const std::int64_t mean = rounded(100 * totals, count);
    hundredths(expected, false, addLine(lines, "Best play").value);
    hundredths(-givenAway, false, addLine(lines, "Given away").value);
    // If best play were 245.00, the mean given away 12.27 and the mean total 235.78, the dice
    // would be 23578 - 24500 + 1227 = 305, shown as "+3.05".
    hundredths(mean - expected + givenAway, true, addLine(lines, "The dice").value);
    hundredths(mean, false, addLine(lines, "Your mean").value);
    return lines;
}

FigureLines togetherSummary(const TogetherFigures& together)
{
    FigureLines lines{};
    addCount(lines, "Games played", together.finished);
    if (together.leftEarly > 0) {
        addCount(lines, "Left before the end", together.leftEarly);
    }
    for (int seat = 1; seat <= together.seats; ++seat) {
        std::snprintf(addLine(lines, together.names[seat]).value, FIGURE_VALUE_BYTES, "%lld %s",
                      static_cast<long long>(together.wins[seat]), together.wins[seat] == 1 ? "win" : "wins");
    }
    if (together.ties > 0) {
        addCount(lines, "Ties for first", together.ties);
    }
    return lines;
}

// Unrolls the ring into oldest-first order and returns how many games it holds; entries of `games`
// from that number on are left as they were.
int curveGames(const SoloFigures& solo, CurveGame (&games)[CURVE_GAMES])
{
    for (int i = 0; i < solo.curveCount; ++i) {
        games[i] = solo.curve[(solo.curveStart + i) % CURVE_GAMES];
    }
    return solo.curveCount;
}

std::int64_t meanLossThousandths(const CurveGame& game)
{
    // Thousandths of a point per choice: 19.0390625 points over 41 choices gives 464. A game
    // without choices gives 0 rather than a division by zero.
    return game.choices > 0 ? rounded(1000 * game.givenAway, std::int64_t{TABLE_SCALE} * game.choices) : 0;
}

std::int64_t movingAverageThousandths(const CurveGame (&games)[CURVE_GAMES], int count, int index)
{
    // An average needs a full window, so the first index that has one is CURVE_AVERAGE_GAMES - 1.
    // The -1 cannot be mistaken for an average, as losses are never below 0.
    if (index < CURVE_AVERAGE_GAMES - 1 || index >= count) {
        return -1;
    }
    std::int64_t sum = 0;
    // Averages the games' own means, so each game weighs the same however many choices it had.
    for (int i = index - CURVE_AVERAGE_GAMES + 1; i <= index; ++i) sum += meanLossThousandths(games[i]);
    return rounded(sum, CURVE_AVERAGE_GAMES);
}

CurveScale curveScale(const CurveGame (&games)[CURVE_GAMES], int count)
{
    // Tops are in thousandths, like the means, and must stay in ascending order because the first
    // that reaches the highest mean is taken: 464 gets "0.5", 501 gets "1".
    static constexpr CurveScale SCALES[] = {{500, "0.5"}, {1000, "1"},   {2000, "2"},
                                            {5000, "5"},  {10000, "10"}, {20000, "20"}};
    std::int64_t highest = 0;
    for (int game = 0; game < count && game < CURVE_GAMES; ++game) {
        const std::int64_t mean = meanLossThousandths(games[game]);
        highest = mean > highest ? mean : highest;
    }
    for (const CurveScale& scale : SCALES) {
        if (scale.top >= highest) {
            return scale;
        }
    }
    // A mean above 20 points still gets the largest scale, so whoever draws it must expect values
    // over the top.
    return SCALES[sizeof SCALES / sizeof SCALES[0] - 1];
}
