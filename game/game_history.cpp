// The history's file. A game's line is added by writing the whole file again through the saver: the
// old history read back (its last 10,000 lines at most, whatever its size), the new line after it,
// so that a power cut leaves the old history or the new one, never half a line. The lines already
// there are kept as they are, even one this game cannot read: it may be a later game's, or one a
// person can mend.
#include "game/game_history.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include "game/computer_turn.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "game/seat_names.h"
#include "shell/data_file.h"
#include "shell/input.h"
#include "shell/save_failure.h"

Uint8 historyUnsaved = 0;

namespace {

constexpr const char* SAVED_AS = "History";
// A history of 10,000 lines of the longest kind; the rest of a larger file is older than any line
// it keeps.
constexpr long long HISTORY_READ_BYTES = static_cast<long long>(HISTORY_CAPACITY) * HISTORY_LINE_BYTES;

char waiting[HISTORY_WAITING_CAPACITY][HISTORY_LINE_BYTES];  // lines not saved yet, oldest first
int waitingCount = 0;

// The game added last in this run, to be named again, and its line as it went to the file.
HistoryGame lastGame{};
bool lastGameKnown = false;
char lastGameSaved[HISTORY_LINE_BYTES];  // its line in the file, once saved; empty while it waits

bool cardFull(const ScoreCard& card)
{
    return card.upperFilled == ALL_UPPER_FILLED && card.lowerFilled == ALL_LOWER_FILLED;
}

// Five of a kinds scored in QUINDLE: the first 50, and one for every bonus of 100 after it.
std::int32_t quindlesOn(const ScoreCard& card)
{
    if (!categoryRecorded(card, CATEGORY_QUINDLE) || card.quindleScore < QUINDLE_SCORE) {
        return 0;
    }
    return 1 + (card.quindleScore - QUINDLE_SCORE) / QUINDLE_BONUS;
}

// The old history, read back for the new one to be written.
struct OldHistory {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    bool later = false;  // a later version's: not to be written over
};

// Reads the file's version line, then as much of its end as can hold its last HISTORY_CAPACITY
// lines. False (the failure reported) when it is there but cannot be read: then it is not written.
bool readOldHistory(OldHistory& old)
{
    std::FILE* file = openDataFile(HISTORY_PATH, WhenMissing::QUIET, "the game is not added to the history");
    if (file == nullptr) {
        if (errno == ENOENT) {
            return true;  // no history yet
        }
        reportSaveFailure(HISTORY_PATH, SAVED_AS, errno);
        return false;
    }
    errno = 0;
    char first[HISTORY_LINE_BYTES];
    bool ok = true;
    long long start = 0;
    if (std::fgets(first, sizeof first, file) != nullptr) {
        const std::size_t length = std::strcspn(first, "\n");
        const HistoryVersion version = historyVersionOf(std::string_view(first, length));
        old.later = version == HistoryVersion::LATER;
        start = version == HistoryVersion::THIS_ONE ? std::ftell(file) : 0;
    }
    struct stat status {};
    ok = ok && !old.later && fstat(fileno(file), &status) == 0;
    bool cut = false;  // the read starts inside a line, which is older than every line kept
    if (ok && status.st_size - start > HISTORY_READ_BYTES) {
        start = status.st_size - HISTORY_READ_BYTES;
        cut = true;
    }
    if (ok) {
        const std::size_t room = static_cast<std::size_t>(status.st_size > start ? status.st_size - start : 0);
        old.bytes.reset(new (std::nothrow) char[room + 1]);
        ok = old.bytes != nullptr && fseeko(file, static_cast<off_t>(start), SEEK_SET) == 0;
        if (ok) {
            old.size = std::fread(old.bytes.get(), 1, room, file);
            ok = std::ferror(file) == 0;
        }
        if (ok && cut) {
            const void* lineEnd = std::memchr(old.bytes.get(), '\n', old.size);
            const std::size_t skipped =
                lineEnd != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - old.bytes.get()) + 1
                                   : old.size;
            std::memmove(old.bytes.get(), old.bytes.get() + skipped, old.size - skipped);
            old.size -= skipped;
        }
    }
    const int error = errno;
    std::fclose(file);
    if (old.later) {
        std::fprintf(stderr, "quindle: %s is a later version's history; the game is not added to it\n", HISTORY_PATH);
        return false;
    }
    if (!ok) {
        reportSaveFailure(HISTORY_PATH, SAVED_AS, old.bytes == nullptr ? ENOMEM : (error != 0 ? error : EIO));
    }
    return ok;
}

// A line the new history keeps: a line of the old one that any version of the history can hold.
bool keptLine(const char* line, std::size_t length)
{
    return length > 0 && length < HISTORY_LINE_BYTES && !(length == 1 && line[0] == '\r');
}

// The new history: the version line, the old lines (as many of the last as leave room for the
// waiting ones), then the waiting lines. The old history's last line is `replaced` by `with` when
// it is that line.
bool writeHistory(const OldHistory& old, const char* replaced, const char* with)
{
    // From the end, the first of the old lines that stay.
    const char* const bytes = old.bytes.get();
    int room = HISTORY_CAPACITY - waitingCount;
    std::size_t from = old.size;
    std::size_t lineEnd = old.size;
    while (from > 0 && room > 0) {
        std::size_t lineStart = lineEnd;
        while (lineStart > 0 && bytes[lineStart - 1] != '\n') --lineStart;
        if (keptLine(bytes + lineStart, lineEnd - lineStart)) {
            --room;
            from = lineStart;
        }
        if (lineStart == 0) {
            from = 0;
            break;
        }
        lineEnd = lineStart - 1;
    }
    const std::size_t most = HISTORY_VERSION_LINE.size() + 1 + (old.size - from) + 1 +
                             static_cast<std::size_t>(HISTORY_WAITING_CAPACITY + 1) * (HISTORY_LINE_BYTES + 1);
    const std::unique_ptr<char[]> text(new (std::nothrow) char[most]);
    if (text == nullptr) {
        reportSaveFailure(HISTORY_PATH, SAVED_AS, ENOMEM);
        return false;
    }
    std::size_t length = 0;
    auto append = [&](const char* piece, std::size_t size) {
        std::memcpy(text.get() + length, piece, size);
        length += size;
        text[length++] = '\n';
    };
    append(HISTORY_VERSION_LINE.data(), HISTORY_VERSION_LINE.size());
    std::size_t lastStart = 0;
    std::size_t lastSize = 0;
    bool anyOld = false;
    for (std::size_t at = from; at < old.size;) {
        const void* found = std::memchr(bytes + at, '\n', old.size - at);
        const std::size_t end =
            found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : old.size;
        if (keptLine(bytes + at, end - at)) {
            lastStart = length;
            lastSize = end - at;
            anyOld = true;
            append(bytes + at, end - at);
        }
        at = end + 1;
    }
    if (replaced != nullptr) {
        const std::size_t replacedSize = std::strlen(replaced);
        const std::size_t withSize = std::strlen(with);
        if (!anyOld || lastSize != replacedSize || std::memcmp(text.get() + lastStart, replaced, replacedSize) != 0 ||
            withSize >= HISTORY_LINE_BYTES) {
            return false;  // the file was changed since: its last line is some other game's
        }
        length = lastStart;
        append(with, withSize);
    }
    for (int i = 0; i < waitingCount; ++i) append(waiting[i], std::strlen(waiting[i]));
    return saveReportingFailure(HISTORY_PATH, SAVED_AS, text.get(), length);
}

// The history read back and written again with the waiting lines; the old history's last line
// replaced when asked.
bool rewriteHistory(const char* replaced, const char* with)
{
    OldHistory old;
    if (!readOldHistory(old)) {
        if (old.later) {
            waitingCount = 0;  // never to be written here: the file is not this game's to change
            historyUnsaved = 0;
        }
        return false;
    }
    if (!writeHistory(old, replaced, with)) {
        return false;
    }
    if (waitingCount > 0 && lastGameKnown && lastGameSaved[0] == '\0') {
        std::snprintf(lastGameSaved, sizeof lastGameSaved, "%s", waiting[waitingCount - 1]);
    }
    waitingCount = 0;
    historyUnsaved = 0;
    return true;
}

}  // namespace

GameEnd howTheGameEnded()
{
    bool allFull = numPlayers >= 1;
    for (int seat = 1; seat <= numPlayers && seat <= MAX_PLAYERS; ++seat) {
        allFull = allFull && cardFull(scoreCards[seat]);
    }
    if (allFull) {
        return GameEnd::ALL_BOXES;
    }
    return quitRequested == 1 ? GameEnd::ESCAPE : GameEnd::QUIT;
}

HistoryGame gamePlayed(GameEnd end)
{
    HistoryGame game{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) {
        game.year = local.tm_year + 1900;
        game.month = local.tm_mon + 1;
        game.day = local.tm_mday;
        game.hour = local.tm_hour;
        game.minute = local.tm_min;
    } else {
        game.year = 1970;
        game.month = 1;
        game.day = 1;
    }
    game.end = end;
    game.seatCount = numPlayers <= MAX_PLAYERS ? numPlayers : MAX_PLAYERS;
    for (int index = 1; index <= game.seatCount; ++index) {
        HistorySeat& seat = game.seats[index];
        const ScoreCard& card = scoreCards[index];
        seat.total = card.grandTotal;
        if (isComputerSeat(index)) {
            seat.level = computerLevel;
            continue;
        }
        seat.level = PERSON_SEAT;
        seat.upperBonus = card.upperBonus > 0;
        seat.quindles = quindlesOn(card);
        setSeatName(seat, seatName(index));
        if (reviewTable != nullptr) {
            const SeatReview& review = seatReviews[index];
            seat.reviewed = true;
            seat.givenAway = review.lossTotal;
            seat.matched = static_cast<std::int32_t>(review.matched);
            seat.choices = static_cast<std::int32_t>(review.choices);
            seat.split = cardFull(card);
            seat.dice = seat.split ? seatSplit(index).dice : 0;
        }
    }
    game.winner = winnerByTotals(game);
    return game;
}

bool addGameToHistory(GameEnd end) { return addToHistory(gamePlayed(end)); }

bool addToHistory(const HistoryGame& game)
{
    char line[HISTORY_LINE_BYTES];
    if (formatHistoryLine(game, line) < 0) {
        return false;  // no game the program plays makes such a line
    }
    if (waitingCount == HISTORY_WAITING_CAPACITY) {
        std::memmove(waiting[0], waiting[1], sizeof waiting[0] * (HISTORY_WAITING_CAPACITY - 1));
        --waitingCount;
    }
    std::memcpy(waiting[waitingCount++], line, sizeof line);
    historyUnsaved = 1;
    lastGame = game;
    lastGameKnown = true;
    lastGameSaved[0] = '\0';
    return rewriteHistory(nullptr, nullptr);
}

bool nameSeatInHistory(int seat, const char* name)
{
    if (!lastGameKnown || seat < 1 || seat > lastGame.seatCount || lastGame.seats[seat].level != PERSON_SEAT) {
        return false;
    }
    HistoryGame named = lastGame;
    setSeatName(named.seats[seat], name);
    char line[HISTORY_LINE_BYTES];
    if (formatHistoryLine(named, line) < 0) {
        return false;
    }
    lastGame = named;
    if (lastGameSaved[0] == '\0') {
        // Still waiting to be saved: it is the last of the waiting lines.
        if (waitingCount > 0) {
            std::memcpy(waiting[waitingCount - 1], line, sizeof line);
        }
        return rewriteHistory(nullptr, nullptr);
    }
    char saved[HISTORY_LINE_BYTES];
    std::memcpy(saved, lastGameSaved, sizeof saved);
    if (!rewriteHistory(saved, line)) {
        return false;
    }
    std::memcpy(lastGameSaved, line, sizeof line);
    return true;
}

bool saveHistory() { return waitingCount == 0 || rewriteHistory(nullptr, nullptr); }

HistoryRead readHistoryFigures(HistoryFigures& figures)
{
    figures = HistoryFigures{};
    std::FILE* file = openDataFile(HISTORY_PATH, WhenMissing::QUIET, "the history is not shown");
    if (file == nullptr) {
        return errno == ENOENT ? HistoryRead::READ : HistoryRead::UNREADABLE;
    }
    const bool read = readHistory(file, figures);
    std::fclose(file);
    if (!read) {
        std::fprintf(stderr, "quindle: %s cannot be read to its end; the history is not shown\n", HISTORY_PATH);
        figures = HistoryFigures{};
        return HistoryRead::UNREADABLE;
    }
    return figures.later ? HistoryRead::LATER : HistoryRead::READ;
}
