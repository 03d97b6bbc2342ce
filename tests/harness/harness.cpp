// The harness's state, and the SDL calls it stands between: the test binaries are linked with
// --wrap for SDL_PollEvent (to feed the script), SDL_GetTicks, SDL_Delay and SDL_framerateDelay
// (a fast test clock, frame counting and checks), SDL_Flip (counted), SDL_GetAppState (a window
// the test minimises), SDL_ShowCursor (the pointer asked for, kept out of the screen's pixels),
// Mix_PauseMusic and Mix_ResumeMusic (recorded), Mix_LoadMUS and the game's own loadMp3Music,
// loadOggMusic and loadModuleMusic (a record of the tracks tried) and chdir (folders that refuse to
// be entered).
#include "tests/harness/harness.h"

#include <SDL_framerate.h>
#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <SDL_mixer.h>

#include "music/track_playback.h"
#include "screens/high_score_table.h"
#include "shell/backdrop.h"
#include "shell/assets.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {

struct Step {
    enum Kind { IDLE, EVENT, POINTER, ACTION } kind = IDLE;
    SDL_Event event{};
    int x = 0;
    int y = 0;
    std::function<void()> action;
};

std::deque<Step> script;
std::deque<int> queuedRandom;
long pollsAfterScript = 0;
int frames = 0;
int flips = 0;
bool pacedFramePending = false;  // a frame was paced and counted, its flip not yet seen
Uint8 appState = SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS | SDL_APPACTIVE;
int frameLimit = 20000;
std::function<void(int)> frameCheck;
void (*beforeFlip)() = nullptr;
void (*afterFlip)() = nullptr;
bool realTime = false;
double clockMs = 1000.0;
std::string folder;
std::string originalDirectory;
std::vector<std::string> musicCallLog;
std::vector<std::string> musicLoads;
std::vector<std::string> refusedFolders;
bool entryTypesHidden = false;
long entriesWithoutType = 0;

constexpr long POLLS_AFTER_SCRIPT_LIMIT = 2000000;

pid_t folderOwner = 0;

// A test that ends the process itself (a death test's child, the game's own exit on a missing
// file) never reaches TearDown; its folder goes at exit instead. Only the process that made the
// folder removes it: a forked child that exits must leave its parent's folder alone.
void removeFolderAtExit()
{
    if (!folder.empty() && getpid() == folderOwner && chdir("/") == 0) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

// A listed entry as file systems that do not tell entries' types list it, once asked for.
template <typename Entry>
Entry* withTypeHidden(Entry* entry)
{
    if (entry != nullptr && entryTypesHidden) {
        entry->d_type = DT_UNKNOWN;
        ++entriesWithoutType;
    }
    return entry;
}

[[noreturn]] void abortTest(const char* why)
{
    std::fprintf(stderr, "harness: %s\n", why);
    std::fflush(stderr);
    std::_Exit(3);
}

void pushStep(Step step) { script.push_back(std::move(step)); }

Step eventStep(const SDL_Event& event)
{
    Step step;
    step.kind = Step::EVENT;
    step.event = event;
    return step;
}

SDL_Event keyEvent(Uint8 type, SDLKey key)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event joyEvent(Uint8 type, int button, int joystick = 0)
{
    SDL_Event event{};
    event.type = type;
    event.jbutton.type = type;
    event.jbutton.which = static_cast<Uint8>(joystick);
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event mouseEvent(Uint8 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    return event;
}

// Runs before each poll: the next script step takes its frame.
void feedScript()
{
    if (script.empty()) {
        if (++pollsAfterScript > POLLS_AFTER_SCRIPT_LIMIT) {
            abortTest("the script ran out and the screen kept waiting for input");
        }
        return;
    }
    Step step = std::move(script.front());
    script.pop_front();
    switch (step.kind) {
    case Step::IDLE:
        break;
    case Step::EVENT:
        if (step.event.type == SDL_MOUSEBUTTONDOWN || step.event.type == SDL_MOUSEBUTTONUP) {
            SDL_WarpMouse(step.event.button.x, step.event.button.y);
        }
        SDL_PushEvent(&step.event);
        break;
    case Step::POINTER:
        SDL_WarpMouse(static_cast<Uint16>(step.x), static_cast<Uint16>(step.y));
        break;
    case Step::ACTION:
        step.action();
        break;
    }
}

// With QUINDLE_FRAME_DIGESTS naming a folder, every test writes there, to <suite>.<test>.txt, a
// digest of the screen of each frame it shows: two builds whose folders are equal drew the same
// pixels in every frame of every test, which is how a change to the way frames are drawn shows
// that it draws nothing else.
void writeFrameDigest()
{
    static const char* const digestFolder = std::getenv("QUINDLE_FRAME_DIGESTS");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (digestFolder == nullptr || test == nullptr || screen == nullptr) {
        return;
    }
    std::uint64_t digest = 14695981039346656037ULL;  // FNV-1a over the rows' pixels
    showDrawingSoFar();
    SDL_LockSurface(screen);
    for (int y = 0; y < screen->h; ++y) {
        const auto* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        for (int x = 0; x < screen->w * screen->format->BytesPerPixel; ++x) {
            digest = (digest ^ row[x]) * 1099511628211ULL;
        }
    }
    SDL_UnlockSurface(screen);
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's name has slashes
    std::ofstream(std::string(digestFolder) + "/" + name + ".txt", std::ios::app) << frames << ' ' << std::hex << digest << '\n';
}

void countFrame()
{
    ++frames;
    writeFrameDigest();
    if (frameCheck) {
        frameCheck(frames);
    }
    if (frames > frameLimit) {
        abortTest("the frame limit was passed: a screen did not end");
    }
}

}  // namespace

extern "C" {

int __real_SDL_PollEvent(SDL_Event* event);
int __real_rand(void);
Uint32 __real_SDL_GetTicks(void);
void __real_SDL_Delay(Uint32 ms);
Uint32 __real_SDL_framerateDelay(FPSmanager* manager);
int __real_SDL_Flip(SDL_Surface* surface);
void __real_Mix_PauseMusic(void);
void __real_Mix_ResumeMusic(void);

void __wrap_Mix_PauseMusic(void)
{
    musicCallLog.emplace_back("Mix_PauseMusic");
    __real_Mix_PauseMusic();
}

void __wrap_Mix_ResumeMusic(void)
{
    musicCallLog.emplace_back("Mix_ResumeMusic");
    __real_Mix_ResumeMusic();
}

Mix_Music* __real_Mix_LoadMUS(const char* file);
Mix_Music* __real_loadMp3Music(const char* path);
Mix_Music* __real_loadOggMusic(const char* path);
Mix_Music* __real_loadModuleMusic(const char* path);
int __real_chdir(const char* path);

Mix_Music* __wrap_Mix_LoadMUS(const char* file)
{
    musicLoads.emplace_back(file);
    return __real_Mix_LoadMUS(file);
}

Mix_Music* __wrap_loadMp3Music(const char* path)
{
    musicLoads.emplace_back(path);
    return __real_loadMp3Music(path);
}

Mix_Music* __wrap_loadOggMusic(const char* path)
{
    musicLoads.emplace_back(path);
    return __real_loadOggMusic(path);
}

Mix_Music* __wrap_loadModuleMusic(const char* path)
{
    musicLoads.emplace_back(path);
    return __real_loadModuleMusic(path);
}

int __wrap_chdir(const char* path)
{
    for (const std::string& refused : refusedFolders) {
        if (refused == path) {
            errno = EACCES;
            return -1;
        }
    }
    return __real_chdir(path);
}

dirent* __real_readdir(DIR* folder);
dirent64* __real_readdir64(DIR* folder);

dirent* __wrap_readdir(DIR* folder) { return withTypeHidden(__real_readdir(folder)); }

// The same call where files have 64-bit offsets on a 32-bit machine.
dirent64* __wrap_readdir64(DIR* folder) { return withTypeHidden(__real_readdir64(folder)); }

int __wrap_rand(void)
{
    if (queuedRandom.empty()) {
        return __real_rand();
    }
    const int value = queuedRandom.front();
    queuedRandom.pop_front();
    return value;
}

int __wrap_SDL_PollEvent(SDL_Event* event)
{
    pacedFramePending = false;  // a screen loop reads its input between two frames
    feedScript();
    return __real_SDL_PollEvent(event);
}

Uint32 __wrap_SDL_GetTicks(void)
{
    return realTime ? __real_SDL_GetTicks() : static_cast<Uint32>(clockMs);
}

void __wrap_SDL_Delay(Uint32 ms)
{
    if (realTime) {
        __real_SDL_Delay(ms);
    } else {
        clockMs += ms;
    }
}

// A screen loop's frame waits here once, just before it is handed to the display or found
// unchanged, and is counted here; a picture flipped with no wait (the splash, the scan's screens)
// is a frame of its own, counted at its flip.
Uint32 __wrap_SDL_framerateDelay(FPSmanager* manager)
{
    Uint32 waited = 33;
    if (realTime) {
        waited = __real_SDL_framerateDelay(manager);
    } else {
        clockMs += 1000.0 / 30.0;
    }
    countFrame();
    pacedFramePending = true;
    return waited;
}

int __real_SDL_ShowCursor(int toggle);

// The pointer the game asks for is kept here and SDL's stays hidden. Where no window system shows
// the pointer (SDL 1.2's dummy driver, as its frame-buffer ones), SDL paints it into the screen's
// own pixels when it is shown; the tests read those pixels as the game drew them.
int __wrap_SDL_ShowCursor(int toggle)
{
    static int shown = SDL_ENABLE;  // SDL's own start
    const int was = shown;
    if (toggle != SDL_QUERY) {
        shown = toggle != 0 ? SDL_ENABLE : SDL_DISABLE;
        __real_SDL_ShowCursor(SDL_DISABLE);
    }
    return was;
}

Uint8 __wrap_SDL_GetAppState(void) { return appState; }

int __wrap_SDL_Flip(SDL_Surface* surface)
{
    ++flips;
    if (!pacedFramePending) {
        countFrame();
    }
    pacedFramePending = false;
    if (beforeFlip != nullptr) {
        beforeFlip();
    }
    const int result = __real_SDL_Flip(surface);
    if (afterFlip != nullptr) {
        afterFlip();
    }
    return result;
}

}  // extern "C"

namespace harness {

std::string enterFreshDataFolder()
{
    char pattern[] = "/tmp/quindle-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        abortTest("cannot make a temporary folder");
    }
    folder = pattern;
    folderOwner = getpid();
    static const bool cleanupRegistered = std::atexit(removeFolderAtExit) == 0;
    (void)cleanupRegistered;
    const fs::path source = QUINDLE_DATA_DIR;
    const fs::path target = fs::path(folder) / "quindle";
    fs::create_directories(target);
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        const std::string name = entry.path().filename().string();
        if (name == "scores.dat" || name == "settings.dat" || name == "playlist.m3u" || name == "lastgame.txt" ||
            name == "history.txt" || name.rfind("gameinprogress.txt", 0) == 0 || name == "quindle.lock" || entry.path().extension() == ".tmp") {
            continue;  // the files the game writes: every test starts as a first run
        }
        fs::copy(entry.path(), target / name, fs::copy_options::recursive);
    }
    if (chdir(folder.c_str()) != 0) {
        abortTest("cannot enter the temporary folder");
    }
    return folder;
}

const std::string& testFolder() { return folder; }

void startGame(unsigned int seed)
{
    startUp();
    std::srand(seed);
}

void keyDown(SDLKey key) { pushStep(eventStep(keyEvent(SDL_KEYDOWN, key))); }
void keyUp(SDLKey key) { pushStep(eventStep(keyEvent(SDL_KEYUP, key))); }
void pressKey(SDLKey key)
{
    keyDown(key);
    keyUp(key);
}
void buttonDown(int button) { pushStep(eventStep(joyEvent(SDL_JOYBUTTONDOWN, button))); }
void buttonUp(int button) { pushStep(eventStep(joyEvent(SDL_JOYBUTTONUP, button))); }
void pressButton(int button)
{
    buttonDown(button);
    buttonUp(button);
}
void down(Control control)
{
    if (control.isButton) {
        buttonDown(control.code);
    } else {
        keyDown(static_cast<SDLKey>(control.code));
    }
}
void up(Control control)
{
    if (control.isButton) {
        buttonUp(control.code);
    } else {
        keyUp(static_cast<SDLKey>(control.code));
    }
}
void press(Control control)
{
    down(control);
    up(control);
}
SDL_Event joystickButtonEvent(int joystick, int button, bool down)
{
    return joyEvent(down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP, button, joystick);
}
SDL_Event hatEvent(int joystick, Uint8 value)
{
    SDL_Event event{};
    event.type = SDL_JOYHATMOTION;
    event.jhat.type = SDL_JOYHATMOTION;
    event.jhat.which = static_cast<Uint8>(joystick);
    event.jhat.value = value;
    return event;
}
SDL_Event axisEvent(int joystick, int axis, int value)
{
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = SDL_JOYAXISMOTION;
    event.jaxis.which = static_cast<Uint8>(joystick);
    event.jaxis.axis = static_cast<Uint8>(axis);
    event.jaxis.value = static_cast<Sint16>(value);
    return event;
}
void padButtonDown(int pad, int button) { pushStep(eventStep(joystickButtonEvent(pad, button, true))); }
void padButtonUp(int pad, int button) { pushStep(eventStep(joystickButtonEvent(pad, button, false))); }
void pressPadButton(int pad, int button)
{
    padButtonDown(pad, button);
    padButtonUp(pad, button);
}
void hatMotion(int pad, Uint8 value) { pushStep(eventStep(hatEvent(pad, value))); }
void axisMotion(int pad, int axis, int value) { pushStep(eventStep(axisEvent(pad, axis, value))); }
void mouseDown(int x, int y) { pushStep(eventStep(mouseEvent(SDL_MOUSEBUTTONDOWN, x, y))); }
void mouseUp(int x, int y) { pushStep(eventStep(mouseEvent(SDL_MOUSEBUTTONUP, x, y))); }
void click(int x, int y)
{
    mouseDown(x, y);
    mouseUp(x, y);
}
void movePointer(int x, int y)
{
    Step step;
    step.kind = Step::POINTER;
    step.x = x;
    step.y = y;
    pushStep(std::move(step));
}
void quitEvent()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    event.quit.type = SDL_QUIT;
    pushStep(eventStep(event));
}
void idle(int frames)
{
    for (int i = 0; i < frames; ++i) {
        pushStep(Step{});
    }
}
void atStep(std::function<void()> action)
{
    Step step;
    step.kind = Step::ACTION;
    step.action = std::move(action);
    pushStep(std::move(step));
}
std::size_t stepsLeft() { return script.size(); }

void queueRandom(std::initializer_list<int> values) { queuedRandom.insert(queuedRandom.end(), values); }
std::size_t queuedRandomLeft() { return queuedRandom.size(); }

int framesShown() { return frames; }
int flipsMade() { return flips; }
void setWindowShown(bool shown)
{
    appState = shown ? SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS | SDL_APPACTIVE : 0;
}
void onEveryFrame(std::function<void(int)> check) { frameCheck = std::move(check); }
void setFrameLimit(int frames) { frameLimit = frames; }
Uint32 testTicks() { return static_cast<Uint32>(clockMs); }
void setTestTicks(Uint32 ticks) { clockMs = ticks; }
void useRealTime(bool real) { realTime = real; }
void aroundEveryFlip(void (*before)(), void (*after)())
{
    beforeFlip = before;
    afterFlip = after;
}

const std::vector<std::string>& musicCalls() { return musicCallLog; }

Uint16 pixelAt(int x, int y)
{
    showDrawingSoFar();
    SDL_LockSurface(screen);
    const auto* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
    const Uint16 value = reinterpret_cast<const Uint16*>(row)[x];
    SDL_UnlockSurface(screen);
    return value;
}

void setPixel(int x, int y, Uint16 value)
{
    showDrawingSoFar();
    SDL_LockSurface(screen);
    auto* row = static_cast<Uint8*>(screen->pixels) + y * screen->pitch;
    reinterpret_cast<Uint16*>(row)[x] = value;
    SDL_UnlockSurface(screen);
}

Uint16 mapped(Colour colour)
{
    return static_cast<Uint16>(SDL_MapRGB(screen->format, colour.r, colour.g, colour.b));
}

int countInRegion(int x, int y, int w, int h, Colour colour)
{
    const Uint16 wanted = mapped(colour);
    int count = 0;
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            if (column >= 0 && row >= 0 && column < screen->w && row < screen->h &&
                pixelAt(column, row) == wanted) {
                ++count;
            }
        }
    }
    return count;
}

bool regionHas(int x, int y, int w, int h, Colour colour) { return countInRegion(x, y, w, h, colour) > 0; }

bool spriteDrawnAt(SDL_Surface* sheet, SpriteRegion region, int x, int y)
{
    showDrawingSoFar();  // before the sheet is locked: the frame may yet be drawn from it
    const bool keyed = (sheet->flags & SDL_SRCCOLORKEY) != 0;
    const Uint32 key = sheet->format->colorkey;
    int compared = 0;
    SDL_LockSurface(sheet);
    for (int row = 0; row < region.h; ++row) {
        for (int column = 0; column < region.w; ++column) {
            const int sx = region.x + column;
            const int sy = region.y + row;
            const Uint16 source = reinterpret_cast<const Uint16*>(
                static_cast<const Uint8*>(sheet->pixels) + sy * sheet->pitch)[sx];
            const int tx = x + column;
            const int ty = y + row;
            if ((keyed && source == key) || tx < 0 || ty < 0 || tx >= screen->w || ty >= screen->h) {
                continue;
            }
            ++compared;
            if (pixelAt(tx, ty) != source) {
                SDL_UnlockSurface(sheet);
                return false;
            }
        }
    }
    SDL_UnlockSurface(sheet);
    return compared > 0;
}

void saveScreenshot(const std::string& name)
{
    fs::create_directories(QUINDLE_SCREENSHOT_DIR);
    const std::string path = std::string(QUINDLE_SCREENSHOT_DIR) + "/" + name + ".png";
    std::vector<unsigned char> rgb(static_cast<std::size_t>(screen->w * screen->h * 3));
    for (int y = 0; y < screen->h; ++y) {
        for (int x = 0; x < screen->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(pixelAt(x, y), screen->format, &r, &g, &b);
            unsigned char* out = &rgb[static_cast<std::size_t>((y * screen->w + x) * 3)];
            out[0] = r;
            out[1] = g;
            out[2] = b;
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(screen->w);
    image.height = static_cast<png_uint_32>(screen->h);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot write " << path << ": " << image.message;
    }
}

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeFile(const std::string& path, const std::string& text)
{
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

bool fileExists(const std::string& path) { return fs::exists(path); }

pid_t startChild(const std::function<void()>& body, const std::string& output, unsigned int seconds)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        alarm(seconds);
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        body();
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return child;
}

int exitStatusOf(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

const std::vector<std::string>& musicLoadAttempts() { return musicLoads; }
void refuseFolder(const std::string& path) { refusedFolders.push_back(path); }
void hideEntryTypes() { entryTypesHidden = true; }
long entriesListedWithoutType() { return entriesWithoutType; }

}  // namespace harness

void GameTest::SetUp()
{
    char* cwd = getcwd(nullptr, 0);
    originalDirectory = cwd != nullptr ? cwd : "/";
    std::free(cwd);
    harness::enterFreshDataFolder();
}

void StartedGameTest::SetUp()
{
    GameTest::SetUp();
    harness::startGame();
}

void GameEndTest::SetUp()
{
    StartedGameTest::SetUp();
    backdropCount = 0;
    scoresAtStart = harness::readFile(SCORES_PATH);
}

void GameTest::TearDown()
{
    // Stop the mixer's audio thread before the process's static data goes away under it, after
    // releasing the current track as the game's shutdown does (a module closed with the mixer
    // still loaded leaves its samples behind).
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        Mix_FreeMusic(currentMusic);
        currentMusic = nullptr;
        Mix_CloseAudio();
    }
    SDL_Quit();

    if (chdir(originalDirectory.c_str()) != 0) {
        return;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
