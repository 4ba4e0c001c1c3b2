// A release's library for the tests of the swap, built once per release:
// each release exports a function of its own name, so that a program of
// one release beside the library of another fails in the loader, as the
// real programs do when their symbols differ.
extern "C" const char* RELEASE_FUNCTION() { return RELEASE_TEXT; }
