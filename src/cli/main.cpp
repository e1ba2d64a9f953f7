// The command-line runner (built out with the run driver).
int main() { return 0; }
