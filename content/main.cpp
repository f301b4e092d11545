// trox-content: writes the default data set of the show.
int main() { return 0; }
