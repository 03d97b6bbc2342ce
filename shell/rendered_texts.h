// The rendered texts: each text is rendered once for its words, font and colour, and its picture
// kept for as long as it goes on being drawn, in a table of fixed capacity and bounded memory.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

// The table's bounds: how many texts it keeps, the longest text it keeps (longer than any a screen
// draws: a playlist's title or artist, or the music folder's path, is at most 254 characters), and
// the memory their pictures may take together.
constexpr int RENDERED_TEXT_CAPACITY = 128;
constexpr int RENDERED_TEXT_MAX_LENGTH = 255;
constexpr long RENDERED_TEXT_BYTES = 1L << 20;

// A text's picture as TTF_RenderText_Blended made it, w x h, cut down to the part its glyphs cover:
// `surface` is that part, whose top-left corner lies at (left, top) of the whole (nullptr when the
// text draws nothing: an empty text, blanks only, or one the font could not render). The blended
// picture's clear pixels leave what lies under them as it is, so the part draws what the whole
// does. `serial` names this rendering: two drawings with the same serial show the same picture. A
// serial of 0 means the table could not keep it: the caller draws it once and frees `surface`.
struct TextPicture {
    SDL_Surface* surface;
    Uint32 serial;
    int left;
    int top;
    int w;
    int h;
};

// The picture of text (Latin-1) in font and colour: from the table, or rendered now and kept.
TextPicture renderText(const char* text, TTF_Font* font, SDL_Color colour);

// The pictures drawn since this call are held in the table until the next one: a frame's drawing
// replays them until it is presented. Each recorded frame starts with it.
void holdTextsFromNow();

// How many texts have been rendered since start-up (a test's way to see what was drawn anew).
extern Uint32 textsRendered;

// The bytes of the pictures the table keeps: at most RENDERED_TEXT_BYTES.
long renderedTextBytes();

// A font is about to be closed and opened again, and may come back at the same address with other
// glyphs: the pictures kept so far are found no more, and give way as the table fills.
void fontsReopened();

// Frees every kept picture (at shutdown).
void forgetRenderedTexts();
