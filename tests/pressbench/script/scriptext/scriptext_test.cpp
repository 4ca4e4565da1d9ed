// A tiny native library that the script tests call through `external`
// declarations. Entry names are lower case: scripts look them up so.
#include <cstdint>

extern "C" {

__attribute__((visibility("default"))) int addints(int a, int b)
{
    return a + b;
}

__attribute__((visibility("default"))) int myentry(int x)
{
    return x * 10;
}

// Echoes its argument: True arrives as -1.
__attribute__((visibility("default"))) int echo(int v)
{
    return v;
}

__attribute__((visibility("default"))) short minustwo()
{
    return -2;
}

__attribute__((visibility("default"))) unsigned char isone(int v)
{
    return v == 1 ? 1 : 0;
}

static int Calls = 0;

__attribute__((visibility("default"))) void touch()
{
    ++Calls;
}

__attribute__((visibility("default"))) int touchcount()
{
    return Calls;
}

// Length of a NUL-terminated UTF-16 text.
__attribute__((visibility("default"))) int wlen(const char16_t* s)
{
    int n = 0;
    while (s && s[n])
        ++n;
    return n;
}
}
