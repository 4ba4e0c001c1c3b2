// A release's program for the tests of the swap: appends its release to
// started.txt beside itself, through the function that only its own
// release's library exports.
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

extern "C" const char* RELEASE_FUNCTION();

int main() {
  char path[PATH_MAX] = {};
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 32);
  if (n <= 0) return 1;
  char* slash = std::strrchr(path, '/');
  std::strcpy(slash + 1, "started.txt");
  FILE* f = std::fopen(path, "a");
  if (!f) return 1;
  std::fprintf(f, "%s\n", RELEASE_FUNCTION());
  return std::fclose(f) == 0 ? 0 : 1;
}
