#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

/// Sends one module's calls of an imported function to a replacement for as long as it lives, so that a shipped binary
/// can be watched, or shown a failure that the real function will not give on demand.
class ImportPatch {
public:
    template <typename Function>
    ImportPatch(const wchar_t* module, const std::string& name, Function* replacement)
        : slot(FindSlot(GetModuleHandleW(module), name)), original(*slot)
    {
        Write(reinterpret_cast<ULONGLONG>(replacement));
    }
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;
    ~ImportPatch() { Write(original); }

private:
    static ULONGLONG* FindSlot(HMODULE module, const std::string& name)
    {
        char* base = reinterpret_cast<char*>(module);
        const auto* headers =
            reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
        for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports); library->Name; ++library) {
            auto* address = reinterpret_cast<ULONGLONG*>(base + library->FirstThunk);
            for (auto* import = reinterpret_cast<ULONGLONG*>(base + library->OriginalFirstThunk); *import;
                 ++import, ++address) {
                if (!IMAGE_SNAP_BY_ORDINAL(*import) && name == base + *import + offsetof(IMAGE_IMPORT_BY_NAME, Name))
                    return address;
            }
        }
        throw std::runtime_error(name + " is not imported");
    }

    void Write(ULONGLONG address)
    {
        DWORD protection = 0;
        VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
        *slot = address;
        VirtualProtect(slot, sizeof *slot, protection, &protection);
    }

    ULONGLONG* slot;
    ULONGLONG original;
};
