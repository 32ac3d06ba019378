/*
 * Finds the plugin file behind the driver's virtual table and compares its symbol with ours.
 */
#include "data/DriverLibrary.h"

#include <dlfcn.h>

bool driverUses(const QSqlDriver* driver, const char* symbol, const void* ours)
{
    Dl_info where{};
    if (!driver || !dladdr(*reinterpret_cast<void* const*>(driver), &where) || !where.dli_fname)
        return false;
    // NOLOAD opens only a library already loaded.
    void* plugin = dlopen(where.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!plugin)
        return false;
    const bool same = dlsym(plugin, symbol) == ours;
    dlclose(plugin);
    return same;
}
