/*
 * Tests the key-value store kept in a SQLite file, from typed reads and writes to what happens
 * when the file is damaged, locked or can't be created. Most tests write through one store, close
 * it by leaving a scope, and open the same path again to see what reached the disk. Some open the
 * file with the SQLite API directly, to look at the stored form or to act as another program. The
 * log is part of the contract: ordinary use must leave it empty, and a recovery or a fallback to
 * memory must be reported there.
 */
#include "engine/platform/PrefsStore.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "tests/engine/platform/PrefsTest.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <variant>
#include <vector>

namespace es::test {
namespace {

namespace fs = std::filesystem;
using Stored = std::variant<int, float, std::string>;

// A variant holds one alternative at a time, so exactly one of these branches writes.
void Set(PrefsStore& s, std::string_view key, const Stored& v) {
    if (auto* i = std::get_if<int>(&v)) s.SetInt(key, *i);
    if (auto* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
    if (auto* t = std::get_if<std::string>(&v)) s.SetString(key, *t);
}

// The fallbacks -7 and "default" occur nowhere among the typed cases, so a lost value or one of
// the wrong type can't pass for the stored one. Floats are compared exactly: a round trip may not
// round them.
void ExpectStored(const PrefsStore& s, std::string_view key, const Stored& v) {
    SCOPED_TRACE(std::string(key));
    EXPECT_TRUE(s.HasKey(key));
    if (auto* i = std::get_if<int>(&v)) {
        EXPECT_EQ(s.GetInt(key, -7), *i);
    } else if (auto* f = std::get_if<float>(&v)) {
        EXPECT_EQ(s.GetFloat(key, -7), *f);
    } else {
        EXPECT_EQ(s.GetString(key, "default"), std::get<std::string>(v));
    }
}

// Holds the edges of each type. The text with a NUL is given its length, 6 + 1 + 5 = 12, because
// building it from the bare literal would stop at "before". NaN is left out, since the store
// refuses it.
const std::vector<std::pair<std::string, Stored>>& TypedCases() {
    static const std::vector<std::pair<std::string, Stored>> cases = {
        {"zero", 0},
        {"negative", -42},
        {"int max", std::numeric_limits<int>::max()},
        {"int min", std::numeric_limits<int>::min()},
        {"half", 0.5f},
        {"third", 1.0f / 3.0f},
        {"huge float", -3.0e38f},
        {"tiny float", std::numeric_limits<float>::denorm_min()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"empty text", std::string()},
        {"text", std::string("Level 3 cleared")},
        {"unicode text", std::string("火 水 岩 雷 — ünïcödé 🔥")},
        {"text with NUL", std::string("before\0after", 12)},
        {"long text", std::string(200000, 'x')},
    };
    return cases;
}

TEST_F(PrefsTest, AbsentKeysReadAsTheirDefaults) {
    auto s = PrefsStore::Open(path);
    EXPECT_FALSE(s->HasKey("coins"));
    EXPECT_EQ(s->GetInt("coins"), 0);
    EXPECT_EQ(s->GetInt("coins", 15), 15);
    EXPECT_EQ(s->GetFloat("volume"), 0.0f);
    EXPECT_EQ(s->GetFloat("volume", 0.8f), 0.8f);
    EXPECT_EQ(s->GetString("name"), "");
    EXPECT_EQ(s->GetString("name", "Player"), "Player");
    EXPECT_EQ(s->Path(), path);
    EXPECT_FALSE(s->RecoveredFromCorruption());
    // Asking for an absent key is normal and must not be logged.
    EXPECT_EQ(Log::Lines().size(), 0u);
}

TEST_F(PrefsTest, TypedValuesRoundTripInMemory) {
    auto s = PrefsStore::Open(":memory:");
    EXPECT_EQ(s->Path(), ":memory:");
    // Everything is written before anything is read, so a write that disturbs another key shows
    // up.
    for (auto& [key, v] : TypedCases())
        Set(*s, key, v);
    for (auto& [key, v] : TypedCases())
        ExpectStored(*s, key, v);
    // Two in-memory stores are separate.
    EXPECT_FALSE(PrefsStore::Open(":memory:")->HasKey("zero"));
}

TEST_F(PrefsTest, TypedValuesSurviveCloseAndReopen) {
    {
        auto s = PrefsStore::Open(path);
        for (auto& [key, v] : TypedCases())
            Set(*s, key, v);
        // Reading before the close as well tells a failed write apart from one that was lost on
        // disk.
        for (auto& [key, v] : TypedCases())
            ExpectStored(*s, key, v);
    }
    auto s = PrefsStore::Open(path);
    EXPECT_FALSE(s->RecoveredFromCorruption());
    for (auto& [key, v] : TypedCases())
        ExpectStored(*s, key, v);
    EXPECT_EQ(Log::Lines().size(), 0u);
}

// Reads come from the copy the store takes when it opens and keeps up with its own writes; a value
// another program writes to the file meanwhile is read at the next open.
TEST_F(PrefsTest, TheStoreReadsTheFileWhenItOpensAndFollowsItsOwnWrites) {
    auto s = PrefsStore::Open(path);
    s->SetInt("coins", 4);
    s->SetString("name", "Ada");
    s->SetInt("gone", 1);
    s->DeleteKey("gone");
    // A second connection plays the other program while the store is still open. Its SQL relies on
    // the table prefs having two columns, key and value.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 9 WHERE key = 'coins'; "
                               "INSERT INTO prefs VALUES('blob', x'00ff')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(s->GetInt("coins"), 4);
    EXPECT_EQ(s->GetString("name"), "Ada");
    EXPECT_FALSE(s->HasKey("gone"));
    // The row is in the file by now, but it came after the store took its copy.
    EXPECT_FALSE(s->HasKey("blob"));
    // Close the first store before opening the next, so the new one starts from the file alone.
    s.reset();

    s = PrefsStore::Open(path);
    EXPECT_EQ(s->GetInt("coins"), 9);
    EXPECT_TRUE(s->HasKey("blob")); // a value the store did not write is there, and reads as the default
    EXPECT_EQ(s->GetInt("blob", 7), 7);
    EXPECT_EQ(s->GetString("blob", "x"), "x");
    s->DeleteAll();
    EXPECT_FALSE(s->HasKey("coins"));
    EXPECT_EQ(s->GetString("name", "none"), "none");
}

TEST_F(PrefsTest, ValuesAreStoredByTheirSqliteType) {
    {
        auto s = PrefsStore::Open(path);
        s->SetInt("i", 3);
        s->SetFloat("f", 2.5f);
        // Text that looks like a number must stay text. A column with numeric affinity would turn
        // "3" into an integer, and GetString would then give its default.
        s->SetString("t", "3");
    }
    // The store is closed here, so this read-only connection sees what it left in the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, typeof(value) FROM prefs ORDER BY key", -1, &st, nullptr),
              SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + ":" +
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::string>{"f:real", "i:integer", "t:text"}));
}

TEST_F(PrefsTest, EntriesListEveryKeyInByteOrderWithItsValue) {
    {
        auto s = PrefsStore::Open(path);
        s->SetString("b", "text");
        s->SetFloat("a", 2.5f);
        s->SetInt("B", -3);
        // The explicit length keeps the NUL and the z; as a C string this key would be cut to "a"
        // and overwrite the float.
        s->SetInt(std::string("a\0z", 3), 9);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // The store has no setter for blobs, so this row has to be added by SQL.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES('c', x'00ff')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto s = PrefsStore::Open(path);
    std::vector<PrefsEntry> entries = s->Entries();
    std::vector<std::string> keys;
    for (auto& e : entries)
        keys.push_back(e.key);
    // Byte order puts capitals first, so B (0x42) precedes a (0x61), and a key precedes the longer
    // keys that begin with it.
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", std::string("a\0z", 3), "b", "c"}));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].kind, PrefsEntry::Kind::Int);
    EXPECT_EQ(entries[0].intValue, -3);
    EXPECT_EQ(entries[1].kind, PrefsEntry::Kind::Float);
    EXPECT_EQ(entries[1].floatValue, 2.5);
    EXPECT_EQ(entries[3].kind, PrefsEntry::Kind::Text);
    EXPECT_EQ(entries[3].text, "text");
    EXPECT_EQ(entries[4].kind, PrefsEntry::Kind::Other); // a blob the store never writes
    EXPECT_EQ(s->GetInt("B"), -3);                       // listing leaves the store usable
    EXPECT_EQ(Log::Lines().size(), 0u);
}

// The one conversion is from int to float. Text "12" is not parsed as a number, and a float is not
// cut down to an int.
TEST_F(PrefsTest, AValueOfAnotherTypeReadsAsTheDefault) {
    auto s = PrefsStore::Open(":memory:");
    s->SetInt("int", 12);
    s->SetFloat("float", 1.5f);
    s->SetString("text", "12");

    EXPECT_EQ(s->GetString("int", "d"), "d");
    EXPECT_EQ(s->GetFloat("int", -1), 12.0f); // an int reads as a float
    EXPECT_EQ(s->GetInt("float", -1), -1);
    EXPECT_EQ(s->GetString("float", "d"), "d");
    EXPECT_EQ(s->GetInt("text", -1), -1);
    EXPECT_EQ(s->GetFloat("text", -1), -1.0f);

    // A write of another type replaces the value and its type.
    s->SetString("int", "now text");
    EXPECT_EQ(s->GetInt("int", -1), -1);
    EXPECT_EQ(s->GetString("int"), "now text");
    s->SetInt("text", 5);
    EXPECT_EQ(s->GetInt("text"), 5);
    EXPECT_EQ(s->GetString("text", "d"), "d");
}

// Besides SQL fragments and wildcards, the list has pairs that sloppy matching would merge: with
// and without outer spaces, Key and key, and "nul" with and without a tail after its NUL byte.
TEST_F(PrefsTest, KeysAreDataNeverSql) {
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE prefs; --",
        "x' OR '1'='1",
        "a\"; DELETE FROM prefs; --",
        " spaced key ",
        "spaced key",
        "Key",
        "key",
        "%",
        "_",
        "?1",
        "ключ 🔥",
        "",
        std::string("nul\0inside", 10),
        std::string("nul"),
    };
    {
        auto s = PrefsStore::Open(path);
        // Values start at 100 so that none equals 0, the default of GetInt. With the index added,
        // each key has its own number and a mix-up between two keys is visible.
        for (size_t i = 0; i < keys.size(); ++i)
            s->SetInt(keys[i], static_cast<int>(i) + 100);
        // The # gives each key a partner that holds the key's own text, so keys are also checked
        // as values.
        for (size_t i = 0; i < keys.size(); ++i)
            s->SetString(keys[i] + "#", keys[i]);
    }
    auto s = PrefsStore::Open(path);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(s->GetInt(keys[i]), static_cast<int>(i) + 100);
        EXPECT_EQ(s->GetString(keys[i] + "#"), keys[i]);
    }
    EXPECT_FALSE(s->HasKey("anything"));
    EXPECT_EQ(Log::Lines().size(), 0u);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    {
        auto s = PrefsStore::Open(path);
        s->SetInt("coins", 10);
        s->SetFloat("volume", 0.3f);
        s->SetString("name", "Ada");
        s->DeleteKey("coins");
        s->DeleteKey("never set"); // harmless
        EXPECT_FALSE(s->HasKey("coins"));
        EXPECT_EQ(s->GetInt("coins", 4), 4);
        EXPECT_TRUE(s->HasKey("volume"));
    }
    {
        auto s = PrefsStore::Open(path);
        EXPECT_FALSE(s->HasKey("coins"));
        // SQLite keeps reals as doubles. A float widens to a double and narrows back without loss,
        // so exact equality holds.
        EXPECT_EQ(s->GetFloat("volume"), 0.3f);
        s->DeleteAll();
        EXPECT_FALSE(s->HasKey("volume"));
        EXPECT_FALSE(s->HasKey("name"));
        s->SetInt("after", 1); // still usable
    }
    auto s = PrefsStore::Open(path);
    EXPECT_FALSE(s->HasKey("volume"));
    EXPECT_FALSE(s->HasKey("name"));
    EXPECT_EQ(s->GetInt("after"), 1);
    EXPECT_EQ(Log::Lines().size(), 0u);
}

TEST_F(PrefsTest, SaveLeavesTheMainFileCompleteByItself) {
    auto s = PrefsStore::Open(path);
    s->Save(); // before any write
    for (int i = 0; i < 50; ++i)
        s->SetInt("k" + std::to_string(i), i);
    // Writes can sit in the write-ahead log beside the main file until a checkpoint moves them
    // over. The second Save has nothing new to move and must be harmless.
    s->Save();
    s->Save();
    // A copy of the main file alone, taken while the store is open, holds every value.
    std::string copy = (dir / "copy.db").string();
    // Just the main file is copied, without its -wal. A value still waiting in the log would be
    // absent from the copy.
    fs::copy_file(path, copy);
    {
        auto c = PrefsStore::Open(copy);
        EXPECT_FALSE(c->RecoveredFromCorruption());
        EXPECT_EQ(c->GetInt("k49", -1), 49);
    }
    s->SetInt("k50", 50); // writes go on after a checkpoint
    EXPECT_EQ(s->GetInt("k50"), 50);
    // A store in memory has no file to complete, yet Save must still be accepted without a log
    // line.
    PrefsStore::Open(":memory:")->Save();
    EXPECT_EQ(Log::Lines().size(), 0u);
}

TEST_F(PrefsTest, NaNIsRefusedAndKeepsTheOldValue) {
    auto s = PrefsStore::Open(":memory:");
    s->SetFloat("speed", 2.0f);
    // SQLite stores NaN as NULL, so it could not be read back as a float. The check throws before
    // the old value is touched.
    EXPECT_THROW(s->SetFloat("speed", std::nanf("")), CheckError);
    EXPECT_EQ(s->GetFloat("speed"), 2.0f);
}

// --- damaged files -----------------------------------------------------------------------------

// Ways a store file gets damaged; each takes the bytes of a good store of several pages.
struct Damage {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    std::string (*apply)(std::string bytes);
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// A linear congruential generator with a fixed start, so each run damages the file in the same
// way. Unsigned arithmetic wraps at 32 bits, and the top byte is used because the low bits of such
// a generator repeat quickly. From 12345 the first state is 87628868, which gives the byte 5.
std::string Garbage(size_t n) {
    std::string g(n, '\0');
    uint32_t x = 12345;
    for (char& c : g) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return g;
}

// The cases run from a file with nothing usable to one whose first pages are intact. For the
// truncation, half of a whole number of 4096-byte pages is a multiple of 2048, so the extra 100
// bytes make sure the cut falls inside a page.
const Damage DAMAGES[] = {
    {"garbage over the whole file", [](std::string b) { return Garbage(b.size()); }},
    {"not a database at all", [](std::string) { return std::string("{\"coins\": 10}\n"); }},
    {"garbage over one page",
     [](std::string b) {
         // Overwrites bytes 12288 to 16383, the fourth page. The header at the start stays valid,
         // so the damage can't be found by looking at the first bytes alone.
         b.replace(3 * 4096, 4096, Garbage(4096));
         return b;
     }},
    {"truncated mid-page", [](std::string b) { return b.substr(0, b.size() / 2 + 100); }},
};

class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamageTest, IsMovedAsideLoggedAndReplacedByAFreshStore) {
    {
        // 400 values of 100 characters are 40000 bytes of text, more than the eight pages checked
        // below, so every kind of damage has room. Leaving the scope closes the store and brings
        // its rows into the main file before that is read.
        auto s = PrefsStore::Open(path);
        for (int i = 0; i < 400; ++i)
            s->SetString("level " + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    std::string good = ReadFile(path);
    ASSERT_GT(good.size(), 8u * 4096);
    std::string bad = GetParam().apply(good);
    WriteFile(path, bad);
    WriteFile(path + "-wal", "stale log"); // a leftover log must never reach the fresh store

    auto s = PrefsStore::Open(path);
    EXPECT_TRUE(s->RecoveredFromCorruption());
    EXPECT_EQ(s->Path(), path);
    // One damaged file gives one warning, not one for each step of the recovery.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(Log::Contains(path + " is damaged"));

    // The bad file sits beside the store under a new name, byte for byte. SQLite itself drops
    // a log it can't use when it gives up on the file; one that is left goes with the file.
    std::vector<fs::path> aside;
    // rfind with start position 0 can match at the front of the name alone, so it works as a
    // starts-with test.
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) aside.push_back(e.path());
    ASSERT_GE(aside.size(), 1u);
    // A name sorts before the same name with an ending, so the database comes first and its -wal,
    // if it was kept, second.
    std::sort(aside.begin(), aside.end());
    EXPECT_EQ(ReadFile(aside[0].string()), bad);
    EXPECT_TRUE(Log::Contains("moved it to " + aside[0].string()));
    for (size_t i = 1; i < aside.size(); ++i)
        EXPECT_EQ(aside[i].string(), aside[0].string() + "-wal");
    // The fresh store may already have a log of its own here, so the test rules out the old
    // content, not the file.
    EXPECT_NE(ReadFile(path + "-wal"), "stale log");

    // The fresh store is empty, works, and keeps what it is given.
    EXPECT_FALSE(s->HasKey("level 1"));
    s->SetInt("coins", 3);
    // Close the store before opening it again, and clear the log so that the recovery warning
    // isn't counted against the second open.
    s.reset();
    Log::ClearLines();
    auto again = PrefsStore::Open(path);
    EXPECT_FALSE(again->RecoveredFromCorruption());
    EXPECT_EQ(again->GetInt("coins"), 3);
    EXPECT_EQ(Log::Lines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Damages, PrefsDamageTest, ::testing::ValuesIn(DAMAGES), [](const auto& info) {
    std::string n;
    // GoogleTest wants test names made of letters and digits, so "truncated mid-page" becomes
    // "truncatedmidpage". The names must still differ after this. The cast matters because isalnum
    // is undefined for negative char values.
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
    return n;
});

TEST_F(PrefsTest, ADatabaseThatIsNotAStoreIsMovedAside) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // This file is a sound SQLite database whose prefs table has other columns. Opening it
        // must count as a recovery too, or the store's own statements would fail on that table.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, score INTEGER)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    auto s = PrefsStore::Open(path);
    EXPECT_TRUE(s->RecoveredFromCorruption());
    EXPECT_TRUE(Log::Contains(path));
    s->SetInt("coins", 1);
    EXPECT_EQ(s->GetInt("coins"), 1);
}

TEST_F(PrefsTest, TwoRecoveriesInOneSecondKeepBothBadFiles) {
    for (int round = 0; round < 2; ++round) {
        WriteFile(path, "not a database, round " + std::to_string(round));
        // The temporary store is closed at the end of this statement, so the next round overwrites
        // a file that is no longer open.
        EXPECT_TRUE(PrefsStore::Open(path)->RecoveredFromCorruption());
    }
    std::vector<std::string> kept;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0)
            kept.push_back(ReadFile(e.path()));
    std::sort(kept.begin(), kept.end());
    // The two contents differ, so a second recovery that replaced the first file would leave one
    // entry here instead of two.
    EXPECT_EQ(kept, (std::vector<std::string>{"not a database, round 0", "not a database, round 1"}));
}

// --- folders that can't hold a store ----------------------------------------------------------

TEST_F(PrefsTest, AFolderThatCantHoldTheFileFallsBackToMemory) {
    WriteFile((dir / "plain-file").string(), "x");
    fs::create_directory(dir / "locked");
    // Read and execute allow listing and entering the folder, but without write permission no file
    // can be created in it.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* name;
        std::string path;
        bool needsNonRoot; // root writes through folder permissions
    } cases[] = {
        {"folder is a plain file", (dir / "plain-file" / "prefs.db").string(), false},
        {"folder is missing", (dir / "missing" / "prefs.db").string(), false},
        {"path is a folder", dir.string(), false},
        {"no file name", "", false},
        {"folder is read-only", (dir / "locked" / "prefs.db").string(), true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0) continue;
        // Cleared for each case, because exactly one error is expected per open.
        Log::ClearLines();
        auto s = PrefsStore::Open(c.path);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Path(), ":memory:");
        EXPECT_FALSE(s->RecoveredFromCorruption());
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
        // The path is quoted in the message, so even the empty path can be seen, as ''.
        EXPECT_TRUE(Log::Contains("'" + c.path + "'"));
        // The fallback has to work as a full store for the session, so callers need no special
        // handling.
        s->SetString("name", "Ada");
        EXPECT_EQ(s->GetString("name"), "Ada");
        s->Save();
    }
    EXPECT_TRUE(fs::exists(dir / "plain-file")); // nothing was moved aside
    EXPECT_EQ(ReadFile((dir / "plain-file").string()), "x");
}

// A good store that can't be used right now (locked, read-only) is never taken for a damaged one.
TEST_F(PrefsTest, AStoreThatCantBeUsedNowIsLeftAlone) {
    // The temporary store closes at once, leaving a good file with one value for the checks below.
    PrefsStore::Open(path)->SetInt("coins", 5);
    {
        // Another program holds the file for itself.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        // The lock is held from here until the connection is closed, so the open in between can't
        // use the file.
        ASSERT_EQ(
            sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK);
        auto s = PrefsStore::Open(path);
        EXPECT_EQ(s->Path(), ":memory:");
        EXPECT_FALSE(s->RecoveredFromCorruption());
        EXPECT_TRUE(Log::Contains("'" + path + "'"));
        // Closing ends the open transaction and releases the lock, which the later opens of this
        // path need.
        sqlite3_close(other);
    }
    if (geteuid() != 0) { // root writes through file permissions
        Log::ClearLines();
        fs::permissions(path, fs::perms::owner_read);
        auto s = PrefsStore::Open(path);
        EXPECT_EQ(s->Path(), ":memory:");
        EXPECT_FALSE(s->RecoveredFromCorruption());
        EXPECT_TRUE(Log::Contains("'" + path + "'"));
        // Write permission has to be back before the final open, which must get the file itself
        // and not the fallback.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    }
    auto s = PrefsStore::Open(path);
    EXPECT_FALSE(s->RecoveredFromCorruption());
    // The value survived both failed opens: the file was neither moved aside nor replaced by an
    // empty one.
    EXPECT_EQ(s->GetInt("coins"), 5);
}

// --- the process-wide store --------------------------------------------------------------------

TEST_F(PrefsTest, PrefsGivesTheStoreTheAppSet) {
    ASSERT_FALSE(Prefs::Ready());
    // Asking before a store is set is an error that throws, not a silent empty store.
    EXPECT_THROW(Prefs::Get(), CheckError);
    auto s = PrefsStore::Open(":memory:");
    // Hands over a plain pointer while s keeps the store, so s has to live for as long as Prefs
    // uses it.
    Prefs::Use(s.get());
    EXPECT_TRUE(Prefs::Ready());
    Prefs::Get().SetInt("coins", 9);
    EXPECT_EQ(s->GetInt("coins"), 9);
    // Unset it before s is destroyed. The setting is process-wide, and later tests would otherwise
    // find a dangling pointer.
    Prefs::Use(nullptr);
    EXPECT_FALSE(Prefs::Ready());
}

} // namespace
} // namespace es::test
