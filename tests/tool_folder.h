// The tests that run life-slot as a process: each test in a scratch folder
// of its own, removed afterwards, the program run there with what it printed
// kept, and the small text helpers those tests share.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

struct ToolResult {
    int status;  // the exit status; -1 when the program did not exit
    std::string out, err;
};

inline std::string read_text(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_text(const std::filesystem::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}

inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ToolFolder : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override
    {
        char name[] = "/tmp/life-slot-test.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // life-slot with the arguments (a shell word list), run in the folder
    // with input on its standard input.
    ToolResult run(const std::string& arguments, const std::string& input = "")
    {
        write_text(dir / ".stdin", input);
        const std::string command = "cd '" + dir.string() + "' && '" LIFE_SLOT "' " + arguments +
                                    " <.stdin >.stdout 2>.stderr";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(dir / ".stdout"),
                read_text(dir / ".stderr")};
    }
};
