// The character code a key press hands to the key handlers (kKeyEnter,
// kKeyBack, kKeyTab of ModFuncPublic.h, or the character); 0 for keys that
// carry no character (arrows, Delete ...), which pass untouched.
#pragma once

class QKeyEvent;

int KeyAsciiOf(const QKeyEvent* event);
