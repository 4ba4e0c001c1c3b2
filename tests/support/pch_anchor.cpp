// Gives the shared test precompiled header a translation unit of its own.
