// quindle-advisor history: the history read as the game reads it, and the very figures its YOUR GAMES
// pages show, from the same sums and the same words; the spread of totals and the learning curve as
// lines of text, and on request as an SVG picture for a browser.
#include "tools/advisor_history.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "game/engine/advice.h"
#include "game/engine/history_figures.h"
#include "tools/advisor_files.h"

// Turns a file of past games into figures on standard output and, with --svg, a picture.
// printHistory reads the arguments, picks the path and has readHistory fill one HistoryFigures,
// which the text printers and the charts then only read, so both show the same sums. The text goes
// out first; the picture is built as one string in memory and written last. Errors and damaged
// lines go to standard error, which leaves the figures on standard output clean to redirect.
// Statuses are 2 for a usage error, 1 for a failure or a damaged line, otherwise 0.
const char* const HISTORY_USAGE =
    "  history [FILE] [--svg PICTURE]\n"
    "      the figures of the game's YOUR GAMES pages from its history of games (FILE, by default\n"
    "      quindle/history.txt here, or else the installed game's, in ~/.local/share/quindle): a\n"
    "      person's games played, mean and best total, wins and losses against each computer level,\n"
    "      upper bonus and QUINDLE rates, the spread of totals, the learning curve (the mean loss per\n"
    "      choice of the last 50 games) and those games split into skill and luck, and the games of\n"
    "      several people; --svg writes the spread and the curve as an SVG picture. A damaged line is\n"
    "      reported and skipped (status 1)\n";

namespace {

constexpr const char* DATA_FOLDER_HISTORY = "quindle/history.txt";
// The length of the fullest bin's bar; the other bars are drawn in proportion to it.
constexpr int BAR_MOST_CHARACTERS = 40;

// Returns the status as well as printing, so that a caller can report and leave in one statement.
int usage(const char* message)
{
    std::fprintf(stderr, "quindle-advisor: %s (see quindle-advisor --help)\n", message);
    return 2;
}

// Both pointers point into argv and own nothing. A null history matters later too: only the
// default path may be missing without an error.
struct HistoryArguments {
    const char* history = nullptr;  // FILE, or nullptr for the data folder's
    const char* svg = nullptr;      // --svg PICTURE, or nullptr
};

// Returns 0, or the status of a usage error already reported. The option may stand before or after
// the file.
int readArguments(int argc, char** argv, HistoryArguments& arguments)
{
    for (int i = 0; i < argc; ++i) {
        const std::string_view word(argv[i]);
        if (word == "--svg") {
            if (arguments.svg != nullptr) {
                return usage("--svg is given twice");
            }
            if (i + 1 >= argc) {
                return usage("--svg needs a file: the picture to write");
            }
            // Takes the next word whatever it looks like, even one that starts with a dash, and
            // steps i over it so that it is not read again as the history file.
            arguments.svg = argv[++i];
        } else if (word.size() > 1 && word[0] == '-') {
            // A lone "-" is one character long, so it does not come here and is taken as a file
            // name.
            const std::string message = "history has no option " + std::string(word);
            return usage(message.c_str());
        } else if (arguments.history != nullptr) {
            return usage("history takes one history file");
        } else {
            arguments.history = argv[i];
        }
    }
    return 0;
}

// stat follows links, so a link that leads nowhere counts as missing.
bool exists(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

// The data folder's history: the one here, where the game is started beside its data folder, or the
// installed game's, in the player's own folder.
std::string defaultHistory()
{
    struct stat status {};
    // The folder decides, not the history in it: where quindle/ stands here without a history.txt,
    // the path here is still chosen, and printHistory then reports that there is none yet.
    if (stat("quindle", &status) == 0 && S_ISDIR(status.st_mode)) {
        return DATA_FOLDER_HISTORY;
    }
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string folder;
    // Only an absolute XDG_DATA_HOME counts, as the XDG base directory rules ask; a relative or
    // empty one falls through to HOME.
    if (dataHome != nullptr && dataHome[0] == '/') {
        folder = dataHome;
    } else if (home != nullptr && home[0] != '\0') {
        folder = std::string(home) + "/.local/share";
    } else {
        return DATA_FOLDER_HISTORY;
    }
    return folder + "/quindle/" + DATA_FOLDER_HISTORY;
}

// Called back by readHistory for a line it skips; context is the path's characters that
// printHistory passed in, used here only to name the file.
void reportDamaged(void* context, long long lineNumber, const char* why)
{
    std::fprintf(stderr, "quindle-advisor: %s, line %lld: %s; skipped\n", static_cast<const char*>(context), lineNumber,
                 why);
}

// ---- As text ------------------------------------------------------------------------------------

void printLines(const FigureLines& lines)
{
    for (int i = 0; i < lines.count; ++i) {
        const FigureLine& line = lines.lines[i];
        // The second figure gets its brackets only when it has text, so a line without one ends
        // right after its value.
        std::printf("  %s: %s%s%s%s\n", line.label, line.value, line.beside[0] != '\0' ? " (" : "", line.beside,
                    line.beside[0] != '\0' ? ")" : "");
    }
}

// Prints whole-number thousandths without going through floating point: 1234 gives 1.234, and 45
// gives 0.045 thanks to the padding. It needs a value of 0 or more, since a remainder below zero
// would print its own minus sign after the point.
void printThousandths(std::int64_t thousandths)
{
    std::printf("%lld.%03lld", static_cast<long long>(thousandths / 1000), static_cast<long long>(thousandths % 1000));
}

void printSpread(const SoloFigures& solo)
{
    std::int64_t most = 0;
    for (std::int64_t count : solo.spread) most = count > most ? count : most;
    std::printf("spread of totals, bins of %d points (best play's mean 254.6):\n", SPREAD_BIN_POINTS);
    for (int bin = 0; bin < SPREAD_BINS; ++bin) {
        char range[24];
        // The last bin has no upper end. With bins of 25 points, bin 3 reads 75-99, while the last
        // one shows its lowest total and a plus.
        if (bin == SPREAD_BINS - 1) {
            std::snprintf(range, sizeof range, "%d+", bin * SPREAD_BIN_POINTS);
        } else {
            std::snprintf(range, sizeof range, "%d-%d", bin * SPREAD_BIN_POINTS, (bin + 1) * SPREAD_BIN_POINTS - 1);
        }
        const std::int64_t count = solo.spread[bin];
        // Rounded up, so that a bin with a single game still shows a mark: 1 game where the
        // fullest bin has 100 gives (40 + 99) / 100 = 1, and 100 games give 4099 / 100 = 40. An
        // empty bin gives 0, and the test of most keeps an empty spread from dividing by zero.
        const std::int64_t bar = most > 0 ? (count * BAR_MOST_CHARACTERS + most - 1) / most : 0;
        std::printf("  %-8s %6lld%s%s\n", range, static_cast<long long>(count), bar > 0 ? " " : "",
                    std::string(static_cast<std::size_t>(bar), '#').c_str());
    }
}

void printCurve(const SoloFigures& solo)
{
    CurveGame games[CURVE_GAMES];
    const int count = curveGames(solo, games);
    std::printf("learning curve, the mean loss per choice of your last %d game%s, oldest first (expert: under "
                "0.2):\n",
                count, count == 1 ? "" : "s");
    for (int game = 0; game < count; ++game) {
        std::printf("  game %d: ", game + 1);
        printThousandths(meanLossThousandths(games[game]));
        const std::int64_t average = movingAverageThousandths(games, count, game);
        // A negative average means that there is none to show at this game, so the line ends after
        // the game's own loss.
        if (average >= 0) {
            std::printf(", average of %d: ", CURVE_AVERAGE_GAMES);
            printThousandths(average);
        }
        std::printf("\n");
    }
    // Without a game in the curve there is nothing to average, so the split is left out with its
    // heading.
    if (count > 0) {
        std::printf("the same games, averaged:\n");
        printLines(curveSplit(solo));
    }
}

void printFigures(const char* name, const HistoryFigures& figures)
{
    std::printf("history %s: %lld games\n", name, static_cast<long long>(figures.games));
    const SoloFigures& solo = figures.solo;
    const TogetherFigures& together = figures.together;
    // Games left early count as well: a history of nothing but those still gets its section.
    if (solo.finished + solo.leftEarly == 0 && together.finished + together.leftEarly == 0) {
        std::printf("no games of people in the history yet: every game is added as its results come up\n");
        return;
    }
    if (solo.finished + solo.leftEarly > 0) {
        std::printf("games of one person:\n");
        printLines(soloSummary(solo));
        printSpread(solo);
        printCurve(solo);
    }
    if (together.finished + together.leftEarly > 0) {
        std::printf("games of several people:\n");
        printLines(togetherSummary(together));
    }
}

// ---- As a picture -------------------------------------------------------------------------------

// Two charts side by side in the game's colours: the spread of totals on the left, the learning
// curve on the right, each plot 240 x 200 with its axes at its left and foot.
constexpr int PLOT_W = 260;
constexpr int PLOT_H = 200;
constexpr int PLOT_TOP = 50;
constexpr int SPREAD_LEFT = 50;
// The left plot ends at 50 + 260 = 310, which leaves 70 for the numbers beside the right one; that
// ends at 640 in a picture 680 wide. A change to PLOT_W has to keep both gaps.
constexpr int CURVE_LEFT = 380;

// Gathers the picture's markup in order; what is added later is painted over what came before.
struct Svg {
    std::string text;

    // The attribute lets the compiler check the arguments against the format; it counts from 2
    // because the object itself is the first argument.
    void add(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        // One call adds at most 511 characters and the rest is cut, so longer markup has to be
        // added in several calls, as curveChart does with its line of averages.
        char piece[512];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(piece, sizeof piece, format, arguments);
        va_end(arguments);
        text += piece;
    }

    // The words go into the markup as they are, so they must not hold characters special to XML,
    // such as & or <.
    void label(double x, double y, const char* anchor, const char* colour, const char* words)
    {
        add("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" fill=\"%s\">%s</text>\n", x, y, anchor, colour, words);
    }
};

constexpr const char* GOLD = "#f9ca00";
constexpr const char* PALE = "#a3c9a3";
constexpr const char* ASSIST = "#7fa85c";

void plotGround(Svg& svg, int left)
{
    svg.add("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#004600\"/>\n", left, PLOT_TOP, PLOT_W, PLOT_H);
    // One stroke down the left side and along the foot draws both axes; the top and right stay
    // open.
    svg.add("<path d=\"M%d %dV%dH%d\" fill=\"none\" stroke=\"%s\"/>\n", left, PLOT_TOP, PLOT_TOP + PLOT_H, left + PLOT_W,
            PALE);
}

// Draws the ground first, so that bars and the best play's line lie over it.
void spreadChart(Svg& svg, const SoloFigures& solo)
{
    svg.label(SPREAD_LEFT, 28, "start", PALE, "Spread of your totals, bins of 25 points");
    plotGround(svg, SPREAD_LEFT);
    std::int64_t most = 0;
    for (std::int64_t count : solo.spread) most = count > most ? count : most;
    const double binWidth = static_cast<double>(PLOT_W) / SPREAD_BINS;
    // With no finished total, most is 0 and the loop does not run, which keeps the division by it
    // from happening; axes and labels are still drawn.
    for (int bin = 0; bin < SPREAD_BINS && most > 0; ++bin) {
        // The fullest bin is 190 high, which leaves 10 free above it. A bin with half as many
        // games is 95 high, and its top lies at 50 + 200 - 95 = 155, since y grows downwards in
        // SVG.
        const double height = static_cast<double>(solo.spread[bin]) * (PLOT_H - 10) / static_cast<double>(most);
        if (solo.spread[bin] > 0) {
            svg.add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\"/>\n",
                    SPREAD_LEFT + bin * binWidth + 2, PLOT_TOP + PLOT_H - height, binWidth - 4, height, GOLD);
        }
    }
    // Turns points into bins and bins into a place across the plot, keeping the fraction: 254.6
    // points in bins of 25 lie a little past the tenth bin's end, at 10.18 bin widths.
    const double best = SPREAD_LEFT + static_cast<double>(BEST_PLAY_EXPECTED) / TABLE_SCALE / SPREAD_BIN_POINTS * binWidth;
    svg.add("<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"white\" stroke-dasharray=\"4 4\"/>\n", best,
            PLOT_TOP, best, PLOT_TOP + PLOT_H);
    svg.label(best, PLOT_TOP - 6, "middle", "white", "best play 254.6");
    const char* ticks[] = {"0", "100", "200", "300", "400+"};
    // A tick at every fourth bin, which is 100 points only as long as a bin is 25; the words in
    // ticks are fixed and do not follow SPREAD_BIN_POINTS.
    for (int i = 0; i < 5; ++i) svg.label(SPREAD_LEFT + 4 * i * binWidth, PLOT_TOP + PLOT_H + 16, "middle", GOLD, ticks[i]);
    char mostText[24];
    std::snprintf(mostText, sizeof mostText, "%lld", static_cast<long long>(most));
    svg.label(SPREAD_LEFT - 6, PLOT_TOP + 14, "end", GOLD, mostText);
    svg.label(SPREAD_LEFT - 6, PLOT_TOP + PLOT_H, "end", GOLD, "0");
    svg.label(SPREAD_LEFT + PLOT_W / 2.0, PLOT_TOP + PLOT_H + 34, "middle", PALE, "total; bars: games");
}

void curveChart(Svg& svg, const SoloFigures& solo)
{
    CurveGame games[CURVE_GAMES];
    const int count = curveGames(solo, games);
    const CurveScale scale = curveScale(games, count);
    svg.label(CURVE_LEFT, 28, "start", PALE, "Learning curve: mean loss per choice");
    plotGround(svg, CURVE_LEFT);
    // Each game has a fixed slot, 6 in from either side: the first lies at 386 and slot
    // CURVE_GAMES - 1 at 634. A shorter history fills the slots from the left and is not
    // stretched.
    const auto x = [](int game) { return CURVE_LEFT + 6 + game * (PLOT_W - 12.0) / (CURVE_GAMES - 1); };
    // A loss above the scale's top is held at the top, at y = 60, so that one very bad game stays
    // inside the plot; a loss of 0 lies on the foot at 250. It divides by scale.top, so it relies
    // on curveScale giving a top above 0, also for a count of 0.
    const auto y = [&scale](std::int64_t thousandths) {
        const std::int64_t value = thousandths < scale.top ? thousandths : scale.top;
        return PLOT_TOP + PLOT_H - static_cast<double>(value) * (PLOT_H - 10) / static_cast<double>(scale.top);
    };
    const double expert = y(EXPERT_LOSS_THOUSANDTHS);
    svg.add("<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"%s\" stroke-dasharray=\"3 3\"/>\n", CURVE_LEFT,
            expert, CURVE_LEFT + PLOT_W, expert, ASSIST);
    svg.label(CURVE_LEFT + PLOT_W - 4, expert - 4, "end", ASSIST, "expert 0.2");
    for (int game = 0; game < count; ++game) {
        svg.add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"2.5\" fill=\"%s\"/>\n", x(game), y(meanLossThousandths(games[game])),
                GOLD);
    }
    // The average needs CURVE_AVERAGE_GAMES games behind it, so the line starts at the first game
    // that has them and is left out of a shorter history.
    if (count >= CURVE_AVERAGE_GAMES) {
        svg.add("<polyline fill=\"none\" stroke=\"white\" stroke-width=\"2\" points=\"");
        for (int game = CURVE_AVERAGE_GAMES - 1; game < count; ++game) {
            // Each point is added by itself because of the limit on one piece, with a space before
            // all but the first.
            svg.add("%s%.1f,%.1f", game == CURVE_AVERAGE_GAMES - 1 ? "" : " ", x(game),
                    y(movingAverageThousandths(games, count, game)));
        }
        svg.add("\"/>\n");
    }
    svg.label(CURVE_LEFT - 6, PLOT_TOP + 14, "end", GOLD, scale.label);
    svg.label(CURVE_LEFT - 6, PLOT_TOP + PLOT_H, "end", GOLD, "0");
    char note[64];
    std::snprintf(note, sizeof note, "your last %d games, the latest right; line: average of 10", count);
    svg.label(CURVE_LEFT + PLOT_W / 2.0, PLOT_TOP + PLOT_H + 34, "middle", PALE, note);
}

// Also draws figures without any game: the charts then have their axes and labels but no data.
std::string picture(const HistoryFigures& figures)
{
    Svg svg;
    svg.add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    svg.add("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"680\" height=\"300\" viewBox=\"0 0 680 300\" "
            "font-family=\"sans-serif\" font-size=\"13\" font-weight=\"bold\">\n");
    svg.add("<title>Quindle: your games</title>\n");
    svg.add("<rect width=\"680\" height=\"300\" fill=\"#006100\"/>\n");
    spreadChart(svg, figures.solo);
    curveChart(svg, figures.solo);
    svg.add("</svg>\n");
    return svg.text;
}

}  // namespace

int printHistory(int argc, char** argv)
{
    HistoryArguments arguments;
    if (const int status = readArguments(argc, argv, arguments)) {
        return status;
    }
    const std::string path = arguments.history != nullptr ? arguments.history : defaultHistory();
    char problem[FILE_PROBLEM_BYTES];
    if (arguments.svg != nullptr && !canWriteWholeFile(arguments.svg, problem)) {
        std::fprintf(stderr, "quindle-advisor: %s %s\n", arguments.svg, problem);
        return 1;
    }
    // Value-initialised, so that the picture can be drawn from it even when no history is read
    // below.
    const std::unique_ptr<HistoryFigures> figures = std::make_unique<HistoryFigures>();
    // Only the default history may be missing. A FILE named on the command line that does not
    // exist goes on to the opening below and is an error.
    if (arguments.history == nullptr && !exists(path)) {
        // No game has been played on this data folder yet: an empty history, as the game sees it.
        std::printf("history %s: none yet\n", path.c_str());
    } else {
        std::FILE* stream = openFileToRead(path.c_str(), problem);
        if (stream == nullptr) {
            std::fprintf(stderr, "quindle-advisor: %s %s\n", path.c_str(), problem);
            return 1;
        }
        // The path is passed as the context for reportDamaged; the cast only fits the parameter's
        // type, as the callback does not write through it.
        const bool read = readHistory(stream, *figures, reportDamaged, const_cast<char*>(path.c_str()));
        std::fclose(stream);
        // Tested before anything is printed, so that the sums of a partly read history are not
        // shown as if they were whole.
        if (!read) {
            std::fprintf(stderr, "quindle-advisor: %s cannot be read to its end\n", path.c_str());
            return 1;
        }
        if (figures->later) {
            std::fprintf(stderr, "quindle-advisor: %s is the history of a later version of the game, which this one "
                                 "cannot read\n",
                         path.c_str());
            return 1;
        }
        printFigures(path.c_str(), *figures);
    }
    // Reached for a missing default history and after damaged lines too: the picture then shows
    // the games that could be read.
    if (arguments.svg != nullptr) {
        const std::string svg = picture(*figures);
        if (!writeWholeFile(
                arguments.svg,
                [&svg](std::FILE* file) { return std::fwrite(svg.data(), 1, svg.size(), file) == svg.size(); },
                problem)) {
            std::fprintf(stderr, "quindle-advisor: %s %s\n", arguments.svg, problem);
            return 1;
        }
    }
    // Figures and picture are out by now; the status still tells a script that some lines were
    // skipped.
    return figures->damaged > 0 ? 1 : 0;
}
