// Settings-file text read into sections and keys; writing the model out
// and reading it again must give the same text.

#include "fuzz_support.h"

#include "platform/rtl/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    TIniFile Ini(QString{});
    Ini.LoadFromText(fuzz::Text(Data, Size));
    for (const QString& Section : Ini.ReadSections())
        for (const QString& Key : Ini.ReadSection(Section))
            (void)Ini.ReadInteger(Section, Key, 0);
    const QString Once = Ini.ToText();
    Ini.LoadFromText(Once);
    fuzz::Check(Ini.ToText() == Once, "settings text changed on a second round trip");
    return 0;
}
