/* Does nothing: timing it under Wine gives Wine's own start and exit, which
   the Windows build's start-up figures are read against. */
int main(void) { return 0; }
