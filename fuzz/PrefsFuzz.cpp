// The saved-data store opening an arbitrary file as prefs.db: it never fails to open, and reads and
// writes on what it opened work.
#include "FuzzTarget.h"

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        es::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "es-prefs-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(e.path(), ec);
    std::string path = (dir / "prefs.db").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    {
        auto store = es::PrefsStore::Open(path);
        int level = store->GetInt("LEVEL1", 1);
        store->GetString("PSEUDO1");
        store->GetFloat("VOLUME1");
        store->SetInt("LEVEL1", level + (level < 1000000 ? 1 : 0));
        if (store->GetInt("LEVEL1", -1) == -1 && store->Path() == path) std::abort(); // a write was lost
        store->Save();
    }
    es::Log::ClearLines();
    return 0;
}
