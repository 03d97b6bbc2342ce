// Fuzzes the reading of the history of games: any bytes as one line are refused with a reason, or
// read into a game that is written back to a line read back to the same game; and any bytes as a
// whole history are read into figures that hold together, whose words and charts' numbers are made
// without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "game/engine/game_history.h"
#include "game/engine/history_figures.h"

namespace {

void checkLine(std::string_view text)
{
    HistoryGame game{};
    char why[REASON_BYTES];
    if (!parseHistoryLine(text, &game, why)) {
        if (std::strlen(why) == 0) __builtin_trap();
        return;
    }
    char written[HISTORY_LINE_BYTES];
    const int length = formatHistoryLine(game, written);
    HistoryGame again{};
    char rewritten[HISTORY_LINE_BYTES];
    if (length < 0 || !parseHistoryLine(std::string_view(written, static_cast<std::size_t>(length)), &again, why) ||
        formatHistoryLine(again, rewritten) != length || std::memcmp(written, rewritten, static_cast<std::size_t>(length)) != 0) {
        __builtin_trap();
    }
}

void checkHistory(const std::uint8_t* data, std::size_t size)
{
    std::FILE* stream = size > 0 ? fmemopen(const_cast<std::uint8_t*>(data), size, "rb") : std::tmpfile();
    if (stream == nullptr) {
        return;
    }
    HistoryFigures figures{};
    long long lines = 0;
    const bool read = readHistory(
        stream, figures, [](void* context, long long, const char*) { ++*static_cast<long long*>(context); }, &lines);
    std::fclose(stream);
    const SoloFigures& solo = figures.solo;
    if (!read || lines != figures.damaged || solo.curveCount > CURVE_GAMES || solo.curveCount > solo.finished ||
        figures.games != figures.watched + solo.finished + solo.leftEarly + figures.together.finished +
                             figures.together.leftEarly) {
        __builtin_trap();
    }
    std::int64_t spread = 0;
    for (std::int64_t count : solo.spread) spread += count;
    if (spread != solo.finished) __builtin_trap();
    soloSummary(solo);
    curveSplit(solo);
    togetherSummary(figures.together);
    CurveGame games[CURVE_GAMES];
    const int count = curveGames(solo, games);
    curveScale(games, count);
    for (int game = 0; game < count; ++game) {
        if (meanLossThousandths(games[game]) < 0) __builtin_trap();
        movingAverageThousandths(games, count, game);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkLine(std::string_view(reinterpret_cast<const char*>(data), size));
    checkHistory(data, size);
    return 0;
}
