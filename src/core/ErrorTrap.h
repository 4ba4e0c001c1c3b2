// The error trap of every event handler: no error leaves a handler.
#pragma once
#include <functional>

// Runs the body; an error is handed to DBErrorMessage. False after an error.
bool Trap(const std::function<void()>& body);

// For resize, unload and menu handlers that ignore their errors and go on.
void TrapSilently(const std::function<void()>& body);
