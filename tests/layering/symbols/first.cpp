// One of two libraries that define the same function, for the symbol check.
int TwiceDefined()
{
    return 1;
}
