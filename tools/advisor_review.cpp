// Reviewing a game's record from the command line: the game's own figures, from the same table and
// the same whole-number review as the pages after a game, the standings and each total's split
// included.
#include "tools/advisor_review.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "game/engine/advisor_table.h"
#include "game/engine/choice_review.h"
#include "game/engine/final_standings.h"
#include "game/engine/record_text.h"
#include "tools/advisor_files.h"

namespace {

constexpr const char* DEFAULT_TABLE = "quindle/advisor.dat";
constexpr const char* TABLE_NAME = "advisor.dat";

// The record lives in the data folder, beside the table (or a link to it): look there first.
std::string tableBeside(const char* recordPath)
{
    const char* slash = std::strrchr(recordPath, '/');
    if (slash == nullptr) {
        return TABLE_NAME;
    }
    return std::string(recordPath, static_cast<std::size_t>(slash - recordPath + 1)) + TABLE_NAME;
}

struct Review {
    const std::uint16_t* table;
    const char* source;  // the record's name in messages: its path, or "standard input"
    SeatReview seats[MAX_SEATS + 1];
    long long damaged;
    // For the standings and the splits: each seat's last choice reviewed.
    RecordLine lastLine[MAX_SEATS + 1];
};

void reportDamaged(Review& review, long long lineNumber, const char* why)
{
    std::fprintf(stderr, "quindle-advisor: %s, line %lld: %s; skipped\n", review.source, lineNumber, why);
    ++review.damaged;
}

void reviewLine(Review& review, long long lineNumber, std::string_view text)
{
    RecordLine line{};
    char why[REASON_BYTES];
    if (!parseRecordLine(text, &line, why)) {
        reportDamaged(review, lineNumber, why);
        return;
    }
    const ChoicePlace place = placeOf(line);
    ChoiceReview result{};
    const char* refusal = reviewChoice(review.table, RuleSet::QUINDLE, place, line.choice, &result);
    if (refusal != nullptr) {
        reportDamaged(review, lineNumber, refusal);
        return;
    }
    char written[RECORD_LINE_BYTES];
    formatRecordLine(line, written);
    char loss[POINTS_TEXT_BYTES];
    if (result.loss == 0) {
        std::printf("%s: best, loss %s\n", written, pointsText(0, loss));
    } else {
        char best[32];
        formatChoice(result.best, line.faces, best);
        std::printf("%s: best %s, loss %s\n", written, best, pointsText(result.loss, loss));
    }
    addToSeatReview(review.seats[line.seat], ReviewedChoice{place, line.choice, result});
    review.lastLine[line.seat] = line;
}

void printSeat(int seat, const SeatReview& totals)
{
    char given[POINTS_TEXT_BYTES];
    char mean[POINTS_TEXT_BYTES];
    std::printf("seat %d: %s points given away; %lld of %lld choices the best; mean loss per choice %s\n", seat,
                pointsText(totals.lossTotal, given), static_cast<long long>(totals.matched),
                static_cast<long long>(totals.choices), meanLossText(totals, mean));
    for (int i = 0; i < totals.costlyCount; ++i) {
        const ReviewedChoice& choice = totals.costliest[i];
        const ChoicePlace& place = choice.place;
        char chosen[32];
        char best[32];
        char loss[POINTS_TEXT_BYTES];
        formatChoice(choice.chosen, place.faces, chosen);
        formatChoice(choice.review.best, place.faces, best);
        std::printf("  turn %d: %d%d%d%d%d %d -> %s, best %s, loss %s\n", turnOf(place.start),
                    place.faces[0], place.faces[1], place.faces[2], place.faces[3], place.faces[4], place.rollsLeft,
                    chosen, best, pointsText(choice.review.loss, loss));
    }
}

// The seats by the totals their last choices leave, the winner named ("a tie for first" where
// several share the top), or the totals so far where a card is not full.
void printStandings(const Review& review)
{
    std::int64_t totals[MAX_SEATS + 1]{};
    bool everyCardFull = true;
    int seats = 0;
    for (int seat = 1; seat <= MAX_SEATS; ++seat) {
        totals[seat] = std::numeric_limits<std::int64_t>::min();  // a seat without a choice: after all others
        if (review.seats[seat].choices > 0) {
            const CardAfter after = cardAfter(review.lastLine[seat], RuleSet::QUINDLE);
            totals[seat] = after.total;
            everyCardFull = everyCardFull && after.full;
            seats = seat;
        }
    }
    // Seats without a choice in the record take no place: they rank last, and are passed over.
    const Standings standings = rankSeats(totals, seats);
    std::printf("standings%s:", everyCardFull ? "" : " so far, the game unfinished");
    int shown = 0;
    for (int i = 0; i < standings.count; ++i) {
        if (review.seats[standings.seat[i]].choices > 0) {
            std::printf("%s seat %d %lld", shown++ == 0 ? "" : ",", standings.seat[i],
                        static_cast<long long>(standings.total[i]));
        }
    }
    if (everyCardFull && standings.leaders > 1) {
        std::printf("; a tie for first\n");
    } else if (everyCardFull) {
        std::printf("; seat %d wins\n", standings.seat[0]);
    } else {
        std::printf("\n");
    }
}

// A full card's total as the best play's expectation, less what the choices gave away, plus what the
// dice gave: the figures add up to the total exactly.
void printSplit(const Review& review, int seat)
{
    const CardAfter after = cardAfter(review.lastLine[seat], RuleSet::QUINDLE);
    if (!after.full) {
        std::printf("split of seat %d: none, the card is not full (%d of %d boxes, %lld points)\n", seat, after.boxes,
                    CATEGORY_COUNT, static_cast<long long>(after.total));
        return;
    }
    const SplitHundredths split =
        splitInHundredths(splitTotal(review.table, after.total, review.seats[seat].lossTotal), after.total);
    char expected[HUNDREDTHS_TEXT_BYTES];
    char given[HUNDREDTHS_TEXT_BYTES];
    char dice[HUNDREDTHS_TEXT_BYTES];
    std::printf("split of seat %d: %lld = %s expected with best play - %s given away by the choices %s %s from the "
                "dice\n",
                seat, static_cast<long long>(after.total), hundredthsText(split.expected, false, expected),
                hundredthsText(split.givenAway, false, given), split.dice < 0 ? "-" : "+",
                hundredthsText(split.dice < 0 ? -split.dice : split.dice, false, dice));
}

// After the choices: each seat's totals and costliest choices, then the standings and each seat's
// split, when any seat made a choice.
void printTotals(const Review& review)
{
    bool anySeat = false;
    for (int seat = 1; seat <= MAX_SEATS; ++seat) {
        if (review.seats[seat].choices > 0) {
            printSeat(seat, review.seats[seat]);
            anySeat = true;
        }
    }
    if (anySeat) {
        printStandings(review);
        for (int seat = 1; seat <= MAX_SEATS; ++seat) {
            if (review.seats[seat].choices > 0) {
                printSplit(review, seat);
            }
        }
    }
}

// Every line of the stream; a line too long for any record, or holding a NUL byte, is damaged as a
// whole.
void reviewStream(Review& review, std::FILE* stream)
{
    char text[RECORD_LINE_BYTES];
    long long lineNumber = 0;
    int c = std::fgetc(stream);
    while (c != EOF) {
        ++lineNumber;
        std::size_t length = 0;
        bool tooLong = false;
        bool hasNul = false;
        for (; c != EOF && c != '\n'; c = std::fgetc(stream)) {
            hasNul = hasNul || c == '\0';
            if (length < sizeof text) {
                text[length++] = static_cast<char>(c);
            } else {
                tooLong = true;
            }
        }
        c = c == EOF ? EOF : std::fgetc(stream);  // past the line break
        const std::string_view line(text, length);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (tooLong) {
            reportDamaged(review, lineNumber, "longer than any record's line");
        } else if (first == std::string_view::npos || line[first] == RECORD_COMMENT) {
            continue;
        } else if (hasNul) {
            reportDamaged(review, lineNumber, "holds a NUL byte");
        } else {
            reviewLine(review, lineNumber, line);
        }
    }
}

int usage(const char* message)
{
    std::fprintf(stderr, "quindle-advisor: %s (see quindle-advisor --help)\n", message);
    return 2;
}

struct ReviewArguments {
    const char* table = nullptr;   // --table FILE, or nullptr
    const char* record = nullptr;  // the record, or "-"
};

// `[--table FILE] RECORD|-`, the option before or after the record; 0, or the status of a usage
// error already reported.
int readArguments(int argc, char** argv, ReviewArguments& arguments)
{
    for (int i = 0; i < argc; ++i) {
        const std::string_view word(argv[i]);
        if (word == "--table") {
            if (arguments.table != nullptr) {
                return usage("--table is given twice");
            }
            if (i + 1 >= argc) {
                return usage("--table needs a file: the advisor's table");
            }
            arguments.table = argv[++i];
        } else if (word.size() > 1 && word[0] == '-') {
            const std::string message = "review has no option " + std::string(word);
            return usage(message.c_str());
        } else if (arguments.record != nullptr) {
            return usage("review takes one record file, or - for standard input");
        } else {
            arguments.record = argv[i];
        }
    }
    return arguments.record == nullptr ? usage("review takes one record file, or - for standard input") : 0;
}

// The table read whole into `entries`; false after a line naming it and what is wrong with it.
bool readTable(const std::string& path, bool named, std::uint16_t* entries)
{
    char problem[FILE_PROBLEM_BYTES];
    const char* refusal = problem;
    std::FILE* file = openFileToRead(path.c_str(), problem);
    if (file != nullptr) {
        refusal = readAdvisorTableFrom(file, RuleSet::QUINDLE, entries);
        std::fclose(file);
    }
    if (refusal == nullptr) {
        return true;
    }
    std::fprintf(stderr, "quindle-advisor: %s %s%s\n", path.c_str(), refusal,
                 named ? "" : "; name the advisor's table with --table FILE");
    return false;
}

}  // namespace

int reviewRecord(int argc, char** argv)
{
    ReviewArguments arguments;
    if (const int status = readArguments(argc, argv, arguments)) {
        return status;
    }
    const bool fromInput = std::string_view(arguments.record) == "-";
    const std::string table = arguments.table != nullptr ? arguments.table
                              : fromInput                ? DEFAULT_TABLE
                                                         : tableBeside(arguments.record);

    char problem[FILE_PROBLEM_BYTES];
    std::FILE* stream = fromInput ? stdin : openFileToRead(arguments.record, problem);
    if (stream == nullptr) {
        std::fprintf(stderr, "quindle-advisor: %s %s\n", arguments.record, problem);
        return 1;
    }
    const std::unique_ptr<Review> review = std::make_unique<Review>();
    review->source = fromInput ? "standard input" : arguments.record;
    const std::unique_ptr<std::uint16_t[]> entries = std::make_unique<std::uint16_t[]>(TURN_START_COUNT);
    if (!readTable(table, arguments.table != nullptr, entries.get())) {
        if (!fromInput) {
            std::fclose(stream);
        }
        return 1;
    }
    review->table = entries.get();
    reviewStream(*review, stream);
    const bool readFailed = std::ferror(stream) != 0;
    if (!fromInput) {
        std::fclose(stream);
    }
    printTotals(*review);
    if (readFailed) {
        std::fprintf(stderr, "quindle-advisor: %s cannot be read to its end\n", review->source);
        return 1;
    }
    return review->damaged > 0 ? 1 : 0;
}
