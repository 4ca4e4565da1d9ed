// A textual component description read into controls: the input is the
// text of a "control" element's content. Reading must end in controls of
// registered classes or a clear failure naming a line, within the caps.

#include "fuzz_support.h"

#include "pressbench/layout/controls/component_text.h"
#include "pressbench/layout/controls/control_classes.h"

#include <QApplication>
#include <QWidget>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QApplication>();
    RegisterControlClasses();
    const QString Text = fuzz::Text(Data, Size);
    try {
        const TComponentObject Root = ParseComponentText(Text);
        fuzz::Check(!Root.ClassName.isEmpty(), "an object without a class");
        const std::unique_ptr<QWidget> Control(ReadControlFromText(Text, nullptr, nullptr));
        fuzz::Check(Control && ControlClassRegistered(QString::fromLatin1(Control->metaObject()->className())),
                    "a control of an unregistered class");
    } catch (const EComponentTextError& E) {
        fuzz::Check(E.Message().startsWith(QStringLiteral("Line ")), "a failure without its line");
    } catch (const Exception&) {
        // Conversion failures of property values.
    }
    return 0;
}
