// fsconfig: the host's editor for the farspan rules.
int main() { return 0; }
