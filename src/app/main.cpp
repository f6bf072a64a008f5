// Entry point of "Kovra - Velmora" (the window and frame loop land next).
int main() { return 0; }
