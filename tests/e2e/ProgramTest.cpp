// The game program as a tester runs it from the command line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int code = -1;
    std::string out; // stdout and stderr
};

// Runs the program with `args` (already quoted where needed) and a data folder of its own.
ProgramRun Program(const std::string& args, const fs::path& dataDir) {
    std::string command =
        std::string("'") + ES_GAME_PROGRAM + "' --data-dir '" + dataDir.string() + "' " + args + " 2>&1";
    ProgramRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        r.out.append(buffer.data(), n);
    int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string HashLine(const std::string& out) {
    size_t at = out.rfind("\nhash ");
    at = at == std::string::npos ? (out.rfind("hash ", 0) == 0 ? 0 : std::string::npos) : at + 1;
    if (at == std::string::npos) return "";
    return out.substr(at, out.find('\n', at) - at);
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("es-program-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ProgramTest, TwoSeededHeadlessRunsPrintTheSameHash) {
    const std::string args = "--headless --seed 7 --fresh --autoplay --levels 2 --hash";
    ProgramRun a = Program(args, dir / "a");
    ASSERT_EQ(a.code, 0) << a.out; // the bot won both levels
    ProgramRun b = Program(args, dir / "b");
    std::string hash = HashLine(a.out);
    ASSERT_EQ(hash.size(), 21u) << a.out; // "hash " and 16 hex digits
    EXPECT_EQ(HashLine(b.out), hash) << b.out;
    ProgramRun shorter = Program(args + " --frames 600", dir / "c");
    EXPECT_NE(HashLine(shorter.out), hash) << "the hash sees how far the run went";
}

} // namespace
