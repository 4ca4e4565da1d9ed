#pragma once
// Whether anybody can answer a modal window.

// True when a modal box can be answered: a widget application on a platform
// with a screen. Services show nothing modal otherwise, so nothing can hang.
bool InteractiveSession();
