#pragma once
// What the application does with an exception that reaches an event
// handler: a silent abort is dropped, any other failure is shown to the
// user. Qt's event dispatch must never see an exception.

#include <exception>
#include <utility>

void ShowException(const std::exception& E);

// Runs Action; an exception is shown (a silent abort is not) and false is
// answered.
template <class F>
bool RunGuarded(F&& Action)
{
    try {
        std::forward<F>(Action)();
        return true;
    } catch (const std::exception& E) {
        ShowException(E);
        return false;
    }
}
