// Desktop gamepads: the default button table, the player's override file, and the hat and stick
// turned into the console's eight stick directions.
#include "shell/gamepad.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "shell/console_buttons.h"
#include "shell/data_file.h"
#include "shell/desktop_window.h"

Gamepad gamepads[GAMEPAD_CAPACITY];

namespace {

// The common pad layout numbers its buttons: bottom, right, left and top face buttons, left and
// right shoulders, back, start, the maker's logo button, left and right stick clicks. The console
// confirms with B and goes back (or rolls) with Y, which sit side by side on its right: on a pad
// the bottom button confirms and the right one goes back, the way desktop games use them, and the
// other two face buttons keep the console's arrangement turned a quarter (X on the left, A on top).
constexpr std::array<Uint8, 11> DEFAULT_BUTTONS = {
    BTN_B, BTN_Y, BTN_X, BTN_A, BTN_L, BTN_R, BTN_SELECT, BTN_START, NO_CONSOLE_BUTTON, BTN_CLICK, BTN_CLICK};

struct ButtonName {
    std::string_view name;
    Uint8 button;
};

// The names the override file gives the console's buttons; "-" leaves a pad button unused.
constexpr ButtonName BUTTON_NAMES[] = {
    {"UP", BTN_UP},         {"UPLEFT", BTN_UPLEFT},     {"LEFT", BTN_LEFT},
    {"DOWNLEFT", BTN_DOWNLEFT}, {"DOWN", BTN_DOWN},     {"DOWNRIGHT", BTN_DOWNRIGHT},
    {"RIGHT", BTN_RIGHT},   {"UPRIGHT", BTN_UPRIGHT},   {"START", BTN_START},
    {"SELECT", BTN_SELECT}, {"L", BTN_L},               {"R", BTN_R},
    {"A", BTN_A},           {"B", BTN_B},               {"Y", BTN_Y},
    {"X", BTN_X},           {"VOLUP", BTN_VOLUP},       {"VOLDOWN", BTN_VOLDOWN},
    {"CLICK", BTN_CLICK},   {"-", NO_CONSOLE_BUTTON},
};

// The console's stick directions by their leaning, left/up -1, right/down +1: [dy + 1][dx + 1].
constexpr int DIRECTIONS[3][3] = {
    {BTN_UPLEFT, BTN_UP, BTN_UPRIGHT},
    {BTN_LEFT, NO_DIRECTION, BTN_RIGHT},
    {BTN_DOWNLEFT, BTN_DOWN, BTN_DOWNRIGHT},
};

// The longest line the override file may hold, without its line end (LF, or CR LF as Windows
// editors write it).
constexpr std::size_t MAP_LINE_LENGTH = 510;
// Windows editors open a UTF-8 file with this mark; it is no part of the first line's text.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// What is kept of a line: the longest, behind a mark, and one character more.
constexpr std::size_t MAP_LINE_BUFFER_BYTES = BYTE_ORDER_MARK.size() + MAP_LINE_LENGTH + 1;

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One line of the override file, "<pad name> = <console button of pad button 0> <of 1> ...".
// Returns why it is damaged, or nullptr; fills name and buttons.
const char* parseMapLine(std::string_view line, std::string_view& name, Uint8 (&buttons)[GAMEPAD_BUTTON_COUNT])
{
    const std::size_t equals = line.rfind('=');
    if (equals == std::string_view::npos) {
        return "no '=' between the pad's name and its buttons";
    }
    name = trimmed(line.substr(0, equals));
    if (name.empty()) {
        return "no pad name before '='";
    }
    std::memset(buttons, NO_CONSOLE_BUTTON, sizeof buttons);
    std::string_view rest = line.substr(equals + 1);
    int count = 0;
    for (;;) {
        rest = trimmed(rest);
        if (rest.empty()) {
            break;
        }
        const std::string_view word = rest.substr(0, rest.find_first_of(" \t"));
        rest.remove_prefix(word.size());
        if (count == GAMEPAD_BUTTON_COUNT) {
            return "more than 32 buttons";
        }
        const ButtonName* found = nullptr;
        for (const ButtonName& known : BUTTON_NAMES) {
            if (known.name == word) {
                found = &known;
            }
        }
        if (found == nullptr) {
            return "a button name the game does not know";
        }
        buttons[count++] = found->button;
    }
    return count == 0 ? "no buttons after '='" : nullptr;
}

// One line of the override file. Returns false at the file's end; otherwise fills line with as
// much of the line's text as it holds, without the line end, with length the line's whole length
// and nul whether it holds a NUL byte.
bool readMapLine(std::FILE* file, char (&line)[MAP_LINE_BUFFER_BYTES], std::size_t& length, bool& nul)
{
    length = 0;
    nul = false;
    int c = std::getc(file);
    if (c == EOF) {
        return false;
    }
    for (; c != EOF && c != '\n'; c = std::getc(file)) {
        nul = nul || c == '\0';
        if (length < sizeof line) {
            line[length] = static_cast<char>(c);
        }
        ++length;
    }
    while (length > 0 && length <= sizeof line && line[length - 1] == '\r') {
        --length;
    }
    return true;
}

// The text of a line as read, trimmed, with the mark that may open the file taken off the first;
// or why the line is damaged.
const char* mapLineText(const char (&line)[MAP_LINE_BUFFER_BYTES], std::size_t length, bool nul, bool first,
                        std::string_view& text)
{
    text = std::string_view(line, length < sizeof line ? length : sizeof line);
    if (first && text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
        length -= BYTE_ORDER_MARK.size();
    }
    if (nul) {
        return "a NUL byte, which no text holds";
    }
    if (length > MAP_LINE_LENGTH) {
        return "a line longer than 510 characters";
    }
    text = trimmed(text);
    return nullptr;
}

// Reads the override file to its end, or to its first damaged line, for the pad's line (the first
// that names it fills buttons and sets found). Returns why the file is damaged, or nullptr;
// lineNumber is the number of the last line read.
const char* scanMapFile(std::FILE* file, const char* padName, Uint8 (&buttons)[GAMEPAD_BUTTON_COUNT], bool& found,
                        int& lineNumber)
{
    char line[MAP_LINE_BUFFER_BYTES];
    std::size_t length = 0;
    bool nul = false;
    while (readMapLine(file, line, length, nul)) {
        ++lineNumber;
        std::string_view text;
        if (const char* damage = mapLineText(line, length, nul, lineNumber == 1, text)) {
            return damage;
        }
        if (text.empty() || text.front() == '#') {
            continue;
        }
        std::string_view name;
        Uint8 lineButtons[GAMEPAD_BUTTON_COUNT];
        if (const char* damage = parseMapLine(text, name, lineButtons)) {
            return damage;
        }
        if (!found && name == padName) {
            std::memcpy(buttons, lineButtons, sizeof buttons);
            found = true;
        }
    }
    return nullptr;
}

// Looks the pad up in the override file. Returns whether a line names it (filling buttons). A
// damaged file is passed over whole, with one line on stderr for the run.
bool overrideFor(const char* padName, Uint8 (&buttons)[GAMEPAD_BUTTON_COUNT])
{
    static bool damageReported = false;
    std::FILE* file = openDataFile(GAMEPAD_MAP_PATH, WhenMissing::QUIET, "the file is ignored");
    if (file == nullptr) {
        return false;
    }
    bool found = false;
    int lineNumber = 0;
    const char* damage = scanMapFile(file, padName, buttons, found, lineNumber);
    std::fclose(file);
    if (damage != nullptr) {
        if (!damageReported) {
            std::fprintf(stderr, "quindle: %s line %d: %s; the file is ignored\n", GAMEPAD_MAP_PATH, lineNumber,
                         damage);
            damageReported = true;
        }
        return false;
    }
    return found;
}

int sign(int value) { return (value > 0) - (value < 0); }

// Eight sectors of 45 degrees around the eight directions, outside the dead zone: a lean counts
// as straight while the other axis stays under tan(22.5 degrees), about 5/12, of it.
int stickDirection(int x, int y)
{
    const long ax = std::labs(x);
    const long ay = std::labs(y);
    if (ax * ax + ay * ay <= static_cast<long>(STICK_DEAD_ZONE) * STICK_DEAD_ZONE) {
        return NO_DIRECTION;
    }
    const int dx = 12 * ax <= 5 * ay ? 0 : sign(x);
    const int dy = 12 * ay <= 5 * ax ? 0 : sign(y);
    return DIRECTIONS[dy + 1][dx + 1];
}

int hatDirection(Uint8 hat)
{
    const int dx = ((hat & SDL_HAT_RIGHT) != 0) - ((hat & SDL_HAT_LEFT) != 0);
    const int dy = ((hat & SDL_HAT_DOWN) != 0) - ((hat & SDL_HAT_UP) != 0);
    return DIRECTIONS[dy + 1][dx + 1];
}

Gamepad* padOf(int joystick)
{
    if (joystick < 0 || joystick >= GAMEPAD_CAPACITY || gamepads[joystick].mapped != 1) {
        return nullptr;
    }
    return &gamepads[joystick];
}

}  // namespace

void openGamepads()
{
    // The console's own controls, opened whether or not SDL counts them.
    SDL_JoystickOpen(0);
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count && index < GAMEPAD_CAPACITY; ++index) {
        if (index == 0 && onTheConsole()) {
            continue;  // its buttons already carry the console's numbers
        }
        if (index > 0 && SDL_JoystickOpen(index) == nullptr) {
            continue;
        }
        const char* name = SDL_JoystickName(index);
        mapGamepad(index, name != nullptr ? name : "");
    }
}

void mapGamepad(int index, const char* name)
{
    if (index < 0 || index >= GAMEPAD_CAPACITY) {
        return;
    }
    Gamepad& pad = gamepads[index];
    pad = Gamepad{};
    pad.mapped = 1;
    pad.direction = NO_DIRECTION;
    pad.hat = SDL_HAT_CENTERED;
    if (!overrideFor(name, pad.buttons)) {
        std::memset(pad.buttons, NO_CONSOLE_BUTTON, sizeof pad.buttons);
        std::memcpy(pad.buttons, DEFAULT_BUTTONS.data(), DEFAULT_BUTTONS.size());
    }
}

int consoleButtonOf(int joystick, int button)
{
    const Gamepad* pad = padOf(joystick);
    if (pad == nullptr) {
        return button;  // the console's own: bit n of its button word is button n
    }
    if (button < 0 || button >= GAMEPAD_BUTTON_COUNT) {
        return NO_CONSOLE_BUTTON;
    }
    return pad->buttons[button];
}

StickChange takeGamepadMotion(const SDL_Event& event)
{
    Gamepad* pad = nullptr;
    if (event.type == SDL_JOYHATMOTION && event.jhat.hat == 0) {
        pad = padOf(event.jhat.which);
        if (pad != nullptr) {
            pad->hat = event.jhat.value;
        }
    } else if (event.type == SDL_JOYAXISMOTION && event.jaxis.axis < 2) {
        pad = padOf(event.jaxis.which);
        if (pad != nullptr) {
            (event.jaxis.axis == 0 ? pad->stickX : pad->stickY) = event.jaxis.value;
        }
    }
    const StickChange none{false, NO_DIRECTION, NO_DIRECTION};
    if (pad == nullptr) {
        return none;
    }
    // The hat, a pad's direction pad, wins over the stick while it is pressed.
    const int direction = pad->hat != SDL_HAT_CENTERED ? hatDirection(pad->hat) : stickDirection(pad->stickX, pad->stickY);
    if (direction == pad->direction) {
        return none;
    }
    const StickChange change{true, pad->direction, direction};
    pad->direction = direction;
    return change;
}
