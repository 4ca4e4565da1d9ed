/*
 * Keeps one process-wide list of parsed style sheets, each filed under key class names, and
 * assigns to a document's sheet those whose keys it uses. Registration appends to the list,
 * AddExtensions walks it, and both hold the same lock while they touch it.
 */
#include "pressbench/css/css_extensions.h"

#include "pressbench/css/css_style_sheet.h"

#include <mutex>
#include <vector>

namespace {

using TRegistry = std::vector<std::unique_ptr<TCSSExtension>>;

std::mutex RegistryLock;
std::unique_ptr<TRegistry> Registry;

}  // namespace

TCSSExtension::TCSSExtension() = default;
TCSSExtension::~TCSSExtension() = default;

void TCSSExtension::RegisterExtension(const QStringList& KeyClasses, const QString& CSSText)
{
    auto Extension = std::make_unique<TCSSExtension>();
    Extension->KeyClasses = KeyClasses;
    Extension->CSS = std::make_unique<TCSSStyleSheet>();
    // Parsing runs before the lock is taken, so only the registry's creation and the append are
    // serialised.
    Extension->CSS->Parse(CSSText, CSSWeightSpecificity, false);
    const std::lock_guard Guard(RegistryLock);
    if (!Registry)
        Registry = std::make_unique<TRegistry>();
    Registry->push_back(std::move(Extension));
}

void TCSSExtension::AddExtensions(const QStringList& ClassList, TCSSStyleSheet& StyleSheet)
{
    const std::lock_guard Guard(RegistryLock);
    if (!Registry)
        return;
    for (const auto& Extension : *Registry)
        for (const QString& Key : Extension->KeyClasses)
            if (ClassList.contains(Key)) {
                StyleSheet.Assign(*Extension->CSS);
                // One matching key is enough; going on would assign the same sheet again for a
                // second key.
                break;
            }
}

int TCSSExtension::Count()
{
    const std::lock_guard Guard(RegistryLock);
    return Registry ? int(Registry->size()) : 0;
}

void TCSSExtension::FreeExtensions()
{
    const std::lock_guard Guard(RegistryLock);
    Registry.reset();
}
