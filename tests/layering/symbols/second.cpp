// The other library defining the same function.
int TwiceDefined()
{
    return 2;
}
