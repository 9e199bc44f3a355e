#include "engine/platform/PrefsStore.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#ifdef __EMSCRIPTEN__
#include "engine/platform/Browser.h"
#endif

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>

namespace es {
namespace {
constexpr const char* MEMORY = ":memory:";
// How long a write waits for another process holding the file (a second copy of the game) before
// it gives up and logs, in milliseconds.
constexpr int BUSY_TIMEOUT_MS = 1000;
// Files SQLite keeps beside the database; a damaged store is moved aside together with them so
// a stale log or journal is never replayed into the fresh store.
constexpr const char* COMPANIONS[] = {"-wal", "-shm", "-journal"};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a kept statement when a call is done with it, so no read transaction stays open.
struct StmtUse {
    sqlite3_stmt* s;
    ~StmtUse() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// A column as text; "" for NULL (a file edited by hand may hold a key without a name).
std::string ColumnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column))
                : std::string();
}

// An open database with the store's statements. Members are destroyed in reverse order, so the
// statements are finalized before the database closes.
struct Connection {
    DbPtr db;
    StmtPtr set, del, clear, all;
};

enum class Outcome {
    Ok,
    BadFile, // not a database, damaged, or not laid out as a store: move it aside
    CantUse, // the file can't be opened or written here (folder, permissions, locks, memory)
};

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
    Connection conn;
};

Outcome Classify(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Outcome::BadFile : Outcome::CantUse;
}

Attempt Fail(Outcome outcome, std::string reason) {
    Attempt a;
    a.outcome = outcome;
    a.reason = std::move(reason);
    return a;
}

Attempt FailFrom(sqlite3* db, int rc) {
    return Fail(Classify(rc), sqlite3_errmsg(db));
}

// Runs a statement that returns at most one text row (a pragma); `row` receives that text.
int RunPragma(sqlite3* db, const char* sql, std::string* row) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr s(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        if (row) {
            const unsigned char* text = sqlite3_column_text(s.get(), 0);
            *row = text ? reinterpret_cast<const char*>(text) : "";
        }
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Prepare(sqlite3* db, const char* sql, StmtPtr& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

Attempt Connect(const std::string& path) {
    bool memory = path == MEMORY;
    // Debian's SQLite reads names starting with "file:" as URIs with options; a relative path
    // that happens to start that way is still just a file name.
    std::string name = !memory && path.rfind("file:", 0) == 0 ? "./" + path : path;

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (!db) return Fail(Outcome::CantUse, "out of memory");
    if (rc != SQLITE_OK) return FailFrom(db.get(), rc);
    sqlite3_busy_timeout(db.get(), BUSY_TIMEOUT_MS);
    if (sqlite3_db_readonly(db.get(), "main") == 1) return Fail(Outcome::CantUse, "the file is read-only");

    if (!memory) {
        std::string check;
        rc = RunPragma(db.get(), "PRAGMA quick_check(1)", &check);
        if (rc != SQLITE_OK) return FailFrom(db.get(), rc);
        if (check != "ok") {
            std::replace(check.begin(), check.end(), '\n', ' ');
            return Fail(Outcome::BadFile, "integrity check: " + check);
        }
        // A commit is on disk before the call returns: the write-ahead log is synced on every
        // commit. fullfsync makes that sync reach the storage itself on Apple devices.
        const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA fullfsync=ON",
                               "PRAGMA checkpoint_fullfsync=ON"};
        for (const char* sql : setup) {
            rc = RunPragma(db.get(), sql, nullptr);
            if (rc != SQLITE_OK) return FailFrom(db.get(), rc);
        }
    }
    rc = sqlite3_exec(db.get(), "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)", nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) return FailFrom(db.get(), rc);

    Attempt a;
    Connection& c = a.conn;
    const std::pair<StmtPtr*, const char*> statements[] = {
        {&c.set, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                 "excluded.value"},
        {&c.del, "DELETE FROM prefs WHERE key = ?1"},
        {&c.clear, "DELETE FROM prefs"},
        {&c.all, "SELECT key, value FROM prefs ORDER BY key"},
    };
    for (auto& [stmt, sql] : statements) {
        rc = Prepare(db.get(), sql, *stmt);
        if (rc != SQLITE_OK) {
            // A `prefs` table with other columns belongs to something else: treat the file as bad.
            int primary = rc & 0xff;
            std::string reason = sqlite3_errmsg(db.get());
            return Fail(primary == SQLITE_ERROR ? Outcome::BadFile : Classify(rc),
                        "not a prefs store: " + reason);
        }
    }
    c.db = std::move(db);
    return a;
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Moves `path` and its companion files to `path.corrupt-<unix time>` (plus a number when that
// name is taken). Returns the new name of the main file, or "" when it could not be moved.
std::string MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = base;
    auto taken = [&](const std::string& name) {
        if (Exists(name)) return true;
        for (const char* c : COMPANIONS)
            if (Exists(name + c)) return true;
        return false;
    };
    for (int n = 2; taken(aside); ++n)
        aside = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return "";
    for (const char* c : COMPANIONS) {
        std::string from = path + c;
        if (!Exists(from)) continue;
        fs::rename(from, aside + c, ec);
        if (ec) fs::remove(from, ec);
        if (ec) return "";
    }
    return aside;
}

} // namespace

struct PrefsStore::Impl {
    std::string path;
    bool recovered = false;
    Connection conn;

    struct Value {
        int type = SQLITE_NULL;
        sqlite3_int64 i = 0;
        double d = 0;
        std::string s;
    };
    // Every stored value by key, read when the store opens and kept equal to the file by each
    // write that the file took: reads never touch the file, so they allocate nothing.
    std::map<std::string, Value, std::less<>> values;

    // The stored value of `key`, or null when the key is absent.
    const Value* Lookup(std::string_view key) const;
    // Reads every value of the file into `values`.
    void LoadValues();
    // `key` now holds `v` in the file too.
    void Remember(std::string_view key, Value v);
    // Runs the statement `which` of the connection with the values `bind` sets. A file found damaged
    // only now (it passed the check at open) is rebuilt and the write made again, so no value is lost.
    // True when the file took the write.
    template <class Bind>
    bool Write(StmtPtr Connection::*which, std::string_view what, std::string_view key, const Bind& bind);
    // Moves a damaged file aside and starts a fresh store holding every value that could still be
    // read from it; in memory when no file can be made. False when not even that worked.
    bool Rebuild(const std::string& reason);
    // Makes a committed write outlast the process where the file system alone does not: a browser
    // keeps files in memory until they are copied to its storage.
    void Persist() const;
    // `what` is the action ("saving"); `key` is quoted after it unless the action has none.
    void LogFailure(std::string_view what, const std::string_view* key) const;
};

void PrefsStore::Impl::LogFailure(std::string_view what, const std::string_view* key) const {
    std::string text = "PrefsStore: ";
    text += what;
    if (key) {
        text += " '";
        text += *key;
        text += "'";
    }
    text += " in " + path + " failed: " + (conn.db ? sqlite3_errmsg(conn.db.get()) : "no database");
    Log::Error(text);
}

const PrefsStore::Impl::Value* PrefsStore::Impl::Lookup(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void PrefsStore::Impl::LoadValues() {
    values.clear();
    if (!conn.db) return;
    sqlite3_stmt* s = conn.all.get();
    StmtUse use{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        Value v;
        v.type = sqlite3_column_type(s, 1);
        if (v.type == SQLITE_INTEGER) v.i = sqlite3_column_int64(s, 1);
        if (v.type == SQLITE_FLOAT) v.d = sqlite3_column_double(s, 1);
        if (v.type == SQLITE_TEXT) v.s = ColumnText(s, 1);
        values.insert_or_assign(ColumnText(s, 0), std::move(v));
    }
    if (rc != SQLITE_DONE) LogFailure("reading", nullptr);
}

void PrefsStore::Impl::Remember(std::string_view key, Value v) {
    if (auto it = values.find(key); it != values.end())
        it->second = std::move(v);
    else
        values.emplace(std::string(key), std::move(v));
}

template <class Bind>
bool PrefsStore::Impl::Write(StmtPtr Connection::*which, std::string_view what, std::string_view key,
                             const Bind& bind) {
    for (int attempt = 0; attempt < 2 && conn.db; ++attempt) {
        int rc;
        {
            sqlite3_stmt* s = (conn.*which).get();
            StmtUse use{s};
            bind(s);
            rc = sqlite3_step(s);
        }
        if (rc == SQLITE_DONE) {
            Persist();
            return true;
        }
        LogFailure(what, &key);
        if (attempt > 0 || path == MEMORY || Classify(rc) != Outcome::BadFile ||
            !Rebuild(sqlite3_errmsg(conn.db.get())))
            return false;
    }
    return false;
}

bool PrefsStore::Impl::Rebuild(const std::string& reason) {
    struct Row {
        std::string key;
        Value value;
    };
    std::vector<Row> rows;
    {
        sqlite3_stmt* s = conn.all.get();
        StmtUse use{s};
        while (sqlite3_step(s) == SQLITE_ROW) {
            Row& r = rows.emplace_back();
            r.key = ColumnText(s, 0);
            r.value.type = sqlite3_column_type(s, 1);
            r.value.i = sqlite3_column_int64(s, 1);
            r.value.d = sqlite3_column_double(s, 1);
            r.value.s = ColumnText(s, 1);
        }
    }
    conn = Connection{};
    std::string aside = MoveAside(path);
    Attempt a = aside.empty() ? Fail(Outcome::CantUse, "it could not be moved aside") : Connect(path);
    if (a.outcome == Outcome::Ok) {
        recovered = true;
        Log::Warning("PrefsStore: " + path + " turned out damaged (" + reason + "); moved it to " + aside +
                     " and started a fresh store with the " + std::to_string(rows.size()) +
                     " values still readable");
    } else {
        Log::Error("PrefsStore: can't keep saved data in '" + path + "' (" + a.reason +
                   "); using an in-memory store, so nothing more is saved this session");
        path = MEMORY;
        a = Connect(MEMORY);
        if (a.outcome != Outcome::Ok) return false;
    }
    conn = std::move(a.conn);
    for (const Row& r : rows) {
        sqlite3_stmt* s = conn.set.get();
        StmtUse use{s};
        BindText(s, 1, r.key);
        if (r.value.type == SQLITE_INTEGER)
            sqlite3_bind_int64(s, 2, r.value.i);
        else if (r.value.type == SQLITE_FLOAT)
            sqlite3_bind_double(s, 2, r.value.d);
        else if (r.value.type == SQLITE_TEXT)
            BindText(s, 2, r.value.s);
        else
            sqlite3_bind_null(s, 2);
        if (sqlite3_step(s) != SQLITE_DONE) LogFailure("restoring", nullptr);
    }
    LoadValues(); // what the fresh store holds, which may be less than was read before
    return true;
}

void PrefsStore::Impl::Persist() const {
#ifdef __EMSCRIPTEN__
    if (path != MEMORY) Browser::PersistSaves();
#endif
}

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    Attempt a = path.empty() ? Fail(Outcome::CantUse, "no file name given") : Connect(path);
    if (a.outcome == Outcome::BadFile && path != MEMORY) {
        std::string aside = MoveAside(path);
        if (aside.empty()) {
            a = Fail(Outcome::CantUse, "it is damaged (" + a.reason + ") and could not be moved aside");
        } else {
            impl->recovered = true;
            Log::Warning("PrefsStore: " + path + " is damaged (" + a.reason + "); moved it to " + aside +
                         " and started a fresh store");
            a = Connect(path);
        }
    }
    if (a.outcome != Outcome::Ok && path != MEMORY) {
        Log::Error("PrefsStore: can't keep saved data in '" + path + "' (" + a.reason +
                   "); using an in-memory store, so nothing is saved this session");
        impl->path = MEMORY;
        a = Connect(MEMORY);
    }
    // Only running out of memory gets here; the store then keeps nothing and reads defaults.
    if (a.outcome != Outcome::Ok) Log::Error("PrefsStore: an in-memory store failed: " + a.reason);
    impl->conn = std::move(a.conn);
    impl->LoadValues();
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

bool PrefsStore::SetAside(const std::string& path, const std::string& backup, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    std::string partial = backup + ".partial";
    {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        DbPtr from(raw);
        if (rc != SQLITE_OK) {
            error = "cannot open " + path + ": " + (from ? sqlite3_errmsg(from.get()) : "out of memory");
            return false;
        }
        sqlite3_busy_timeout(from.get(), BUSY_TIMEOUT_MS);
        fs::remove(partial, ec);
        raw = nullptr;
        rc = sqlite3_open_v2(partial.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        DbPtr to(raw);
        if (rc == SQLITE_OK) rc = RunPragma(to.get(), "PRAGMA synchronous=FULL", nullptr);
        sqlite3_backup* b =
            rc == SQLITE_OK ? sqlite3_backup_init(to.get(), "main", from.get(), "main") : nullptr;
        if (b) {
            rc = sqlite3_backup_step(b, -1);
            int finish = sqlite3_backup_finish(b);
            rc = rc == SQLITE_DONE ? finish : rc;
        } else if (rc == SQLITE_OK) {
            rc = sqlite3_errcode(to.get());
        }
        if (rc != SQLITE_OK) {
            error = "cannot copy " + path + " to " + partial + ": " +
                    (to ? sqlite3_errmsg(to.get()) : sqlite3_errstr(rc));
            to.reset();
            fs::remove(partial, ec);
            return false;
        }
        // Closing the copy syncs it (rollback journal, synchronous=FULL); closing the store folds
        // its write-ahead log into the file and removes the log.
    }
    fs::rename(partial, backup, ec);
    if (ec) {
        error = "cannot rename " + partial + " to " + backup + ": " + ec.message();
        fs::remove(partial, ec);
        return false;
    }
    for (const char* suffix : COMPANIONS) {
        fs::remove(path + suffix, ec);
        if (ec) {
            error = "cannot remove " + path + suffix + ": " + ec.message();
            return false;
        }
    }
    fs::remove(path, ec);
    if (ec) {
        error = "cannot remove " + path + ": " + ec.message();
        return false;
    }
    return true;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return _impl->Lookup(key) != nullptr;
}

int PrefsStore::GetInt(std::string_view key, int def) const {
    const Impl::Value* v = _impl->Lookup(key);
    if (!v || v->type != SQLITE_INTEGER) return def;
    // Only a file edited by hand can hold a wider number; it is not an int we saved.
    if (v->i < std::numeric_limits<int>::min() || v->i > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(v->i);
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    const Impl::Value* v = _impl->Lookup(key);
    if (!v) return def;
    if (v->type == SQLITE_INTEGER) return static_cast<float>(v->i);
    if (v->type != SQLITE_FLOAT) return def;
    // A finite real beyond float's range was not saved by SetFloat (and can't convert).
    if (std::isfinite(v->d) && std::fabs(v->d) > std::numeric_limits<float>::max()) return def;
    return static_cast<float>(v->d);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    const Impl::Value* v = _impl->Lookup(key);
    if (!v || v->type != SQLITE_TEXT) return std::string(def);
    return v->s;
}

void PrefsStore::SetInt(std::string_view key, int value) {
    if (!_impl->conn.db) return;
    if (_impl->Write(&Connection::set, "saving", key, [&](sqlite3_stmt* s) {
            BindText(s, 1, key);
            sqlite3_bind_int64(s, 2, value);
        }))
        _impl->Remember(key, {.type = SQLITE_INTEGER, .i = value});
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    ES_ASSERT(!std::isnan(value),
              "PrefsStore::SetFloat was given NaN for key '" + std::string(key) + "'; a NaN can't be saved");
    if (!_impl->conn.db) return;
    if (_impl->Write(&Connection::set, "saving", key, [&](sqlite3_stmt* s) {
            BindText(s, 1, key);
            sqlite3_bind_double(s, 2, value);
        }))
        // As the file holds it: a float widened to a real.
        _impl->Remember(key, {.type = SQLITE_FLOAT, .d = double(value)});
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (!_impl->conn.db) return;
    if (_impl->Write(&Connection::set, "saving", key, [&](sqlite3_stmt* s) {
            BindText(s, 1, key);
            BindText(s, 2, value);
        }))
        _impl->Remember(key, {.type = SQLITE_TEXT, .s = std::string(value)});
}

void PrefsStore::DeleteKey(std::string_view key) {
    if (!_impl->conn.db) return;
    if (_impl->Write(&Connection::del, "deleting", key, [&](sqlite3_stmt* s) { BindText(s, 1, key); }))
        if (auto it = _impl->values.find(key); it != _impl->values.end()) _impl->values.erase(it);
}

void PrefsStore::DeleteAll() {
    if (!_impl->conn.db) return;
    sqlite3_stmt* s = _impl->conn.clear.get();
    StmtUse use{s};
    if (sqlite3_step(s) != SQLITE_DONE) {
        _impl->LogFailure("deleting every key", nullptr);
        return;
    }
    _impl->values.clear();
    _impl->Persist();
}

std::vector<PrefsEntry> PrefsStore::Entries() const {
    std::vector<PrefsEntry> out;
    if (!_impl->conn.db) return out;
    sqlite3_stmt* s = _impl->conn.all.get();
    StmtUse use{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        PrefsEntry& e = out.emplace_back();
        e.key = ColumnText(s, 0);
        switch (sqlite3_column_type(s, 1)) {
        case SQLITE_INTEGER:
            e.kind = PrefsEntry::Kind::Int;
            e.intValue = sqlite3_column_int64(s, 1);
            break;
        case SQLITE_FLOAT:
            e.kind = PrefsEntry::Kind::Float;
            e.floatValue = sqlite3_column_double(s, 1);
            break;
        case SQLITE_TEXT:
            e.kind = PrefsEntry::Kind::Text;
            e.text = ColumnText(s, 1);
            break;
        default:
            break;
        }
    }
    if (rc != SQLITE_DONE) _impl->LogFailure("listing the keys", nullptr);
    return out;
}

void PrefsStore::Save() {
    if (!_impl->conn.db || _impl->path == MEMORY) return;
    int rc = sqlite3_wal_checkpoint_v2(_impl->conn.db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                       nullptr);
    // Busy means another connection is reading; the log stays and is folded in later. Every
    // write is already durable either way.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) _impl->LogFailure("checkpointing", nullptr);
    _impl->Persist();
}

const std::string& PrefsStore::Path() const {
    return _impl->path;
}
bool PrefsStore::RecoveredFromCorruption() const {
    return _impl->recovered;
}

namespace Prefs {
namespace {
PrefsStore* g_store = nullptr;
}
void Use(PrefsStore* store) {
    g_store = store;
}
PrefsStore& Get() {
    ES_ASSERT(g_store, "Prefs::Get was called before the app set a store with Prefs::Use");
    return *g_store;
}
bool Ready() {
    return g_store != nullptr;
}
} // namespace Prefs

} // namespace es
