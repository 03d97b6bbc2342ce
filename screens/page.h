// The loop every page shares, and which presses a page answers: the results and the review's pages
// after a game, and the high-score, help and credits pages. A page shows its body over the plain
// panel, keeps the music going and ends on a continue press.
#pragma once

// Which presses a page answers: any, or only those made once it is on the screen. A page shown
// after play (the results, the review) must not be passed over by a press meant for the game, held
// or waiting in the queue as the game ended.
enum class PagePresses {
    ANY,
    ONLY_AFTER_SHOWN,
};

// Runs the page until a select key or a click anywhere, then forgets the pointer. drawBody draws
// what lies between the title and the continue prompt.
void runPage(const char* title, void (*drawBody)(), PagePresses presses = PagePresses::ANY);
