#include <cstdio>

int main() {
  std::puts("Kestrun");
  return 0;
}
