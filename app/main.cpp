#include <cstdio>
int main() { std::puts("wakeline " WAKELINE_VERSION); return 0; }
