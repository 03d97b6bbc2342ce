// The loop every page shares: the high-score, help and credits pages and the results screen. A
// page shows its body over the plain panel, keeps the music going and ends on a continue press.
#pragma once

// Runs the page until a select key or a click anywhere, then forgets the pointer. drawBody draws
// what lies between the title and the continue prompt.
void runPage(const char* title, void (*drawBody)());
