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
    SeatReview seats[MAX_SEATS + 1];
    int damaged;
    // For the standings and the splits: each seat's last choice reviewed, and its losses added up in
    // a sum no record can overflow.
    RecordLine lastLine[MAX_SEATS + 1];
    std::int64_t givenAway[MAX_SEATS + 1];
};

void reportDamaged(Review& review, long lineNumber, const char* why)
{
    std::fprintf(stderr, "quindle-advisor: line %ld: %s; skipped\n", lineNumber, why);
    ++review.damaged;
}

void reviewLine(Review& review, long lineNumber, std::string_view text)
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
    review.givenAway[line.seat] += result.loss;
}

void printSeat(int seat, const SeatReview& totals)
{
    char given[POINTS_TEXT_BYTES];
    char mean[POINTS_TEXT_BYTES];
    std::printf("seat %d: %s points given away; %d of %d choices the best; mean loss per choice %s\n", seat,
                pointsText(totals.lossTotal, given), totals.matched, totals.choices, meanLossText(totals, mean));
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
        splitInHundredths(splitTotal(review.table, after.total, review.givenAway[seat]), after.total);
    char expected[HUNDREDTHS_TEXT_BYTES];
    char given[HUNDREDTHS_TEXT_BYTES];
    char dice[HUNDREDTHS_TEXT_BYTES];
    std::printf("split of seat %d: %lld = %s expected with best play - %s given away by the choices %s %s from the "
                "dice\n",
                seat, static_cast<long long>(after.total), hundredthsText(split.expected, false, expected),
                hundredthsText(split.givenAway, false, given), split.dice < 0 ? "-" : "+",
                hundredthsText(split.dice < 0 ? -split.dice : split.dice, false, dice));
}

// Every line of the stream; a line too long for any record, or holding a NUL byte, is damaged as a
// whole.
void reviewStream(Review& review, std::FILE* stream)
{
    char text[RECORD_LINE_BYTES];
    long lineNumber = 0;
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

}  // namespace

int reviewRecord(int argc, char** argv)
{
    const char* tablePath = nullptr;
    int next = 0;
    if (argc >= 2 && std::string_view(argv[0]) == "--table") {
        tablePath = argv[1];
        next = 2;
    }
    if (argc - next != 1) {
        return usage("review takes one record file, or - for standard input");
    }
    const char* recordPath = argv[next];
    const bool fromInput = std::string_view(recordPath) == "-";
    const std::string table = tablePath != nullptr ? tablePath : fromInput ? DEFAULT_TABLE : tableBeside(recordPath);

    std::FILE* stream = fromInput ? stdin : std::fopen(recordPath, "r");
    if (stream == nullptr) {
        std::fprintf(stderr, "quindle-advisor: cannot open %s: %s\n", recordPath, std::strerror(errno));
        return 1;
    }
    const std::unique_ptr<Review> review = std::make_unique<Review>();
    const std::unique_ptr<std::uint16_t[]> entries = std::make_unique<std::uint16_t[]>(TURN_START_COUNT);
    const char* refusal = readAdvisorTable(table.c_str(), RuleSet::QUINDLE, entries.get());
    if (refusal != nullptr) {
        std::fprintf(stderr, "quindle-advisor: %s %s; name the advisor's table with --table FILE\n", table.c_str(),
                     refusal);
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
    bool anySeat = false;
    for (int seat = 1; seat <= MAX_SEATS; ++seat) {
        if (review->seats[seat].choices > 0) {
            printSeat(seat, review->seats[seat]);
            anySeat = true;
        }
    }
    if (anySeat) {
        printStandings(*review);
        for (int seat = 1; seat <= MAX_SEATS; ++seat) {
            if (review->seats[seat].choices > 0) {
                printSplit(*review, seat);
            }
        }
    }
    if (readFailed) {
        std::fprintf(stderr, "quindle-advisor: cannot read %s to its end\n", fromInput ? "standard input" : recordPath);
        return 1;
    }
    return review->damaged > 0 ? 1 : 0;
}
