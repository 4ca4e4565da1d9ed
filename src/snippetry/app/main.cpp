#include "snippetry/app/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication App(argc, argv);
    return RunSnippetry(QApplication::arguments());
}
