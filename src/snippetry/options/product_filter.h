#pragma once
// The built-in table of which product converts which file extensions, for
// files the running product does not take itself.

#include <span>

struct TProductFilterRow
{
    const char* Extensions;  // ";"-separated, no dots
    const char* Product;
};

// In the order they are entered; an extension keeps its first product.
std::span<const TProductFilterRow> BuiltInProductFilter();
