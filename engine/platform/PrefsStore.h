// Saved data: the player's progress and settings as a persistent key-value store (string keys;
// int, float or string values), kept in a SQLite file `prefs.db` in the player's data folder.
// Every Set and Delete is committed before it returns, so a crash or a kill right after a win
// never loses it. Opening never fails: a damaged file is moved aside and replaced by a fresh
// store, and a folder that can't hold a file gives an in-memory store for the session; both are
// logged. The game reaches the store through Prefs::Get(), set once by the app (or a test).
//
// The store keeps every value in memory as well, read when it opens and updated by each write the
// file takes, so reads are cheap enough for every frame and allocate nothing (but GetString's
// copy). Writes that another program makes to the file meanwhile are seen after the next Open.
//
// Use from one thread (the main loop).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace es {

// One saved key with its value, as stored.
struct PrefsEntry {
    enum class Kind { Int, Float, Text, Other }; // Other: a value not written by the store (a blob, null)
    std::string key;
    Kind kind = Kind::Other;
    std::int64_t intValue = 0;
    double floatValue = 0;
    std::string text;
};

class PrefsStore {
public:
    // Opens or creates the store at `path` (":memory:" for an in-memory store). Never throws and
    // never returns null; see RecoveredFromCorruption() and Path() for what happened.
    static std::unique_ptr<PrefsStore> Open(const std::string& path);
    // Keeps a copy of the store at `path` as `backup` and removes the store, so that the next Open
    // starts empty. The copy is taken with SQLite's backup API, so it holds every committed write,
    // including those still in the write-ahead log; it is written beside `backup` and renamed into
    // place, and the store is removed only after that. A kill at any moment leaves the old store
    // or its complete copy. Returns false, with `error` set and the store untouched (or only its
    // log folded in), when the copy or the removal fails. A missing store is not an error.
    static bool SetAside(const std::string& path, const std::string& backup, std::string& error);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool HasKey(std::string_view key) const;
    // A key that is absent, or holds a value of another type, reads as `def`; GetFloat also
    // reads an int value (as that number).
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;

    // Each write replaces the key's value (of whatever type) and is durable when it returns.
    // A write the file refuses (disk full, I/O error) is logged as an error.
    void SetInt(std::string_view key, int value);
    // `value` must not be NaN (it can't be saved); infinities are kept.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every key with its value, in byte order of the keys.
    std::vector<PrefsEntry> Entries() const;

    // Writes are already durable; this folds the write-ahead log into the main file (a
    // checkpoint) so the file on disk is complete by itself. Safe to call at any time.
    void Save();

    // The file the store writes to; ":memory:" for an in-memory store, including the fallback
    // used when the requested file could not be opened.
    const std::string& Path() const;
    // True when Open found a damaged file (or one that is not a store) and moved it aside.
    bool RecoveredFromCorruption() const;

private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

// The process-wide store the game uses. The app (or a test) owns the store and sets it once;
// Use(nullptr) clears it, and the owner must do so before destroying the store.
namespace Prefs {
void Use(PrefsStore* store);
// The store set by Use(); calling it before a store is set is an error.
PrefsStore& Get();
bool Ready();
} // namespace Prefs

} // namespace es
