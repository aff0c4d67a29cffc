// Compiles the precompiled header that the test suites of one kind share.
int main() { return 0; }
