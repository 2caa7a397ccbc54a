// Keeps a pseudo console alive until the test that attaches to it ends this process.
#include <windows.h>

int main() {
  Sleep(INFINITE);
  return 0;
}
