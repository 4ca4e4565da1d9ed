#pragma once
// The object every full-profile engine offers as the script variable
// "console". Its logging members come with the engine's async tooling.

#include <QObject>

class THtConsole : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~THtConsole() override;
};
