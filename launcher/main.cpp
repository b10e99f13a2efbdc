#include <cstdio>

int main() {
  std::puts("Orvantis");
  return 0;
}
