/*
 * Holds the shared click callback, which starts out empty.
 */
#include "ui/popups/popup_sound.h"

std::function<void()> PopupSound::select;
